// The player's signal handlers. Call install() right after allegro_init (Allegro puts in
// handlers of its own that shut the library down from inside the handler, which can abort
// while its X thread is in a round trip):
//   SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM: raise the request of platform/system/wake.h
//     only; the loops leave through its clean path and the process ends by the same signal.
//   SIGTSTP: the terminal gets its own mode back, then the player stops; SIGCONT: raw mode and
//     the keypad again, and the status line is written again (terminal::suspend and terminal::resume).
//   SIGWINCH: the terminal's width is read again.
//   SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT: the terminal is restored, then the
//     handler the signal had before (Allegro's, which shuts the library down) or the default.
// SIGHUP, SIGINT and SIGQUIT stay ignored when the program was started with them ignored
// (nohup; a background job of a shell script), whatever allegro_init put in for them.
#pragma once

namespace signals {

void install();
// Raises `sig` with its default action (unblocked first), as the last step of a handler
// that has done its part: the process stops or ends the way the signal means.
// Async-signal-safe.
void raise_default(int sig);

}  // namespace signals
