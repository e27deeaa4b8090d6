// A driver script that never comes back from a call (an endless loop in its poll) would leave
// the player deaf to Ctrl+C, SIGTERM and SIGHUP: those signals only ask the player's loops to
// end (platform/system/wake.h), and the loops wait for the script. The watch takes over once such a
// request is raised: when a script call is running and does not once come back to the player
// for a whole second (whether it stays in its own code or keeps calling host functions), and
// is then seen inside its own code, it prints a line naming the script and the function,
// gives the terminal its own mode back and ends the process by that signal.
//
// The script engine marks every call with a `call` (scriptengine.cpp); the player's own code
// that a script calls and that waits (the scripts' delay) is marked with a `host` section
// (scriptguard.h), in which the player sees the request itself and leaves its own way. A call
// that comes back to the player is never ended by the watch. Nothing runs until a signal's
// request is raised: the watch's thread sleeps on a semaphore that the request posts.
#pragma once

namespace scriptwatch {

// Marks a running script call on the foreground thread for its lifetime; `script` and
// `function` name it in the line (both must outlive the call).
class call {
public:
    call(const char *script, const char *function);
    ~call();
    call(const call &) = delete;
    call &operator=(const call &) = delete;

private:
    bool outer_scripting_;
    const char *outer_script_;
    const char *outer_function_;
};

// Marks the player's own code called from inside a script (it sees the request itself).
class host {
public:
    host();
    ~host();
    host(const host &) = delete;
    host &operator=(const host &) = delete;

private:
    bool outer_scripting_;
};

// How long a script may stay inside itself after a request before the process is ended, in
// milliseconds (1000; tests shorten it).
void set_patience(int ms);

}  // namespace scriptwatch
