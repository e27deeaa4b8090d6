// The terminal the player runs in: raw, non-blocking input while it plays, and the mode
// restored at every exit (normal, fatal, and on the signals that end the program).
#pragma once

namespace terminal {

// Puts standard input (when it is a terminal) into raw non-blocking mode, sends the
// application-keypad sequence, and arranges for restore() at exit and on SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGSEGV, SIGABRT. Safe to call more than once.
void init();
// Restores the terminal mode, the keypad mode and the cursor. Safe to call more than once
// and from a signal handler.
void restore();
// True when standard output is a terminal.
bool stdout_is_tty();
// True when standard input is a terminal.
bool stdin_is_tty();
// Reads at most n bytes that are waiting on standard input (never blocks); bytes read or 0.
int read_input(unsigned char *buf, int n);

}  // namespace terminal
