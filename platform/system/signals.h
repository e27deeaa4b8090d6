// The player's signal handlers. Call hold() before allegro_init and install() right after it
// (Allegro puts in handlers of its own that shut the library down from inside the handler,
// which aborts or deadlocks when the signal came inside malloc or an X round trip):
//   SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM: raise the request of platform/system/wake.h
//     only; the loops leave through its clean path and the process ends by the same signal.
//   SIGTSTP: the terminal gets its own mode back, then the player stops; SIGCONT: raw mode and
//     the keypad again, and the status line is written again (terminal::suspend and terminal::resume).
//   SIGWINCH: the terminal's width is read again.
//   SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: the terminal is restored, then the handler the
//     signal had before (Allegro's, which shuts the library down) or the default.
//   SIGQUIT: the terminal is restored, then the default action (it may come at any moment,
//     inside malloc too, where shutting the library down would deadlock).
// SIGHUP, SIGINT and SIGQUIT stay ignored when the program was started with them ignored
// (nohup; a background job of a shell script), whatever allegro_init put in for them.
#pragma once

namespace signals {

// Holds (blocks) the signals install() handles by request, and SIGQUIT, in this thread and
// in every thread started after it, so that none reaches Allegro's handlers. install() lets
// them through again; one that came in between is then taken by the player's own handler.
void hold();
// Installs the handlers, then lets held signals through; a request that came while they
// were held is raised by then (platform/system/wake.h), so the caller's next
// wake::check_signal() ends the player by it.
void install();
// Raises `sig` with its default action (unblocked first), as the last step of a handler
// that has done its part: the process stops or ends the way the signal means.
// Async-signal-safe.
void raise_default(int sig);

}  // namespace signals
