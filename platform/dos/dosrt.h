// The few DOS runtime services the player calls: giving up the time slice, and locking code
// and data for interrupt-time callbacks (nothing to do on Linux: memory is never paged out
// under a timer thread in a way that matters here).
#pragma once

namespace dosrt {

// Gives up the processor until the next thing the loop acts on: a free stream buffer, a
// key, a timer's flag, a signal or the earliest deadline (wake::wait, platform/system/wake.h).
void yield();
// Locking code and data that timer callbacks touch: no-ops that keep the callers' shape.
// Sizes in bytes; 0 on success.
inline int lock_code(const void *, unsigned long) { return 0; }
inline int lock_data(const void *, unsigned long) { return 0; }
// Locks the code of a timer callback `begin`, up to its end marker `end` (an empty function
// defined right after it).
inline int lock_function(void (*begin)(), void (*end)()) {
    return lock_code(reinterpret_cast<const void *>(begin),
                     static_cast<unsigned long>(reinterpret_cast<const char *>(end) -
                                                reinterpret_cast<const char *>(begin)));
}

}  // namespace dosrt
