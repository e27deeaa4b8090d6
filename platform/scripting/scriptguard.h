// A fault inside a driver script (a null pointer, a division by zero, a runaway recursion)
// must not take the player down with it: the script engine runs every script call under this
// guard, which brings the fault back to the call as a result. The host then ends the program
// in its orderly way (exit handlers, terminal restored) with a message naming the script.
//
// The guard catches SIGSEGV, SIGBUS, SIGFPE and SIGILL on the thread that runs the call, on a
// signal stack of its own (so a runaway recursion is caught too). A fault anywhere else (on
// another thread, outside a guarded call, or inside a host_section) goes to the handler that
// was installed before the guard's: for the player, the terminal layer's, which restores the
// terminal and hands it on.
#pragma once

#include "platform/scripting/scriptwatch.h"

namespace scriptguard {

// Calls fn(); 0 when it returned, or the number of the signal of a fault inside it. Calls may
// nest; a fault comes back to the innermost.
int run(void (*fn)(void *), void *context);
// A text for a fault's signal, such as "a null or stray pointer (segmentation fault)".
const char *describe(int sig);

// While one lives on this thread, faults are the host's own again, not the script's that
// called the host (the script delay, which runs the player's controls and decoder); and the
// script watch (scriptwatch.h) leaves a signal's request to the player's own waits.
class host_section {
public:
    host_section();
    ~host_section();
    host_section(const host_section &) = delete;
    host_section &operator=(const host_section &) = delete;

private:
    void *saved_;
    scriptwatch::host watch_;  // the player sees a signal's request itself meanwhile
};

}  // namespace scriptguard
