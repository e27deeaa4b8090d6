// The terminal the player runs in: raw input while it plays, the mode restored at every exit
// (normal, fatal, and on the signals that end the program) and while it is stopped (Ctrl+Z),
// the terminal's width for the status line, and whether escape sequences may be written.
#pragma once

namespace terminal {

// Opens descriptors 0, 1 and 2 on /dev/null where they are closed, so that no file or socket
// the player opens later lands on them. Call it first in main.
void open_standard_streams();
// Puts standard input (when it is a terminal and the player is in the foreground) into raw
// mode and sends the application-keypad sequence (when escape sequences may be written), and
// arranges for restore() at exit. Safe to call more than once.
void init();
// Restores the terminal mode, the keypad mode and the cursor. Safe to call more than once
// and from a signal handler.
void restore();
// Ends the process at once from any thread, for a service found gone (the X server, the sound
// server) where the exit handlers would talk to it again: standard output is flushed when it
// is free to take, the terminal restored, `line` written and the process ended with `code`.
// The exit handlers do not run.
[[noreturn]] void exit_at_once(const char *line, int code);
// Job control, from the signal handlers (async-signal-safe): suspend() before the player
// stops (SIGTSTP) gives the terminal its own mode, keypad and cursor back; resume() after it
// goes on (SIGCONT) sets raw mode, the keypad and the hidden cursor again when the player is in
// the foreground (in the background it reads no keys and leaves the mode alone), and asks for
// the status line to be written again.
void suspend();
void resume();
// The terminal's size changed (SIGWINCH; async-signal-safe): the width is read again and the
// status line written again.
void note_resize();
// True once after a resume or a resize: the status line must be written again even when its
// text did not change.
bool take_redraw();
// The width of the terminal on standard output in columns; 0 when it is not a terminal or
// its width is unknown. Read at start and again after each SIGWINCH.
int columns();
// True when standard output is a terminal.
bool stdout_is_tty();
// True when standard input is a terminal.
bool stdin_is_tty();
// True when escape sequences may be written: standard output is a terminal and TERM names one
// that understands them (set, not empty, not "dumb").
bool escapes();
// For tests: escapes() answers `on` from now on, whatever standard output is (-1: ask the
// terminal again).
void set_escapes(int on);
// Remembers whether the text cursor is hidden, so that resume() hides it again.
void set_cursor_hidden(bool hidden);
// Reads at most n bytes that are waiting on standard input (never blocks; nothing while the
// player is in the background); bytes read or 0. A terminal that has hung up (its window
// closed while the player plays on, SIGHUP being ignored) is read no more: see input_lost().
int read_input(unsigned char *buf, int n);
// The descriptor the loops' wait watches for keys: 0 while init() has run, standard input is a
// terminal and the player is in the foreground; -1 otherwise. In the background it asks
// whether the player came to the foreground (fg after bg sends no signal) and then takes raw
// mode again. -1 as well once the terminal has hung up (a hung-up terminal is always
// "readable": waiting on it would never wait).
int input_fd_for_wait();
// Standard input has hung up or ended: no key comes from it any more. Async-signal-safe;
// the console's reads call it too.
void input_lost();

}  // namespace terminal
