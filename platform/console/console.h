// The text console over the terminal on standard output and input: cursor shape and
// position, text colour, clearing, formatted output and raw key reads. A tracked cursor
// row stands in for the video memory a DOS console would read back. Output is defined in
// platform/console/console.cpp, the key reads (kbhit, getch) in platform/console/conin.cpp. Escape sequences
// (cursor, position, colour, clearing) are written only where the terminal takes them
// (terminal::escapes(): standard output is a terminal and TERM is not "dumb"); elsewhere the
// text goes out plain.
#pragma once

namespace console {

enum { NOCURSOR = 0, SOLIDCURSOR = 1, NORMALCURSOR = 2 };

// Cursor shape: NOCURSOR hides it, anything else shows it.
void _setcursortype(int shape);
// Moves the cursor to column x, row y (1-based) and remembers the row.
void gotoxy(int x, int y);
// Moves the cursor to column x of tracked row y by steps from the tracked row (up or down,
// then across), so that it reaches the right line wherever the tracked rows lie on the
// real screen; remembers the row. Writes nothing where escape sequences are not written.
void move_cursor(int x, int y);
// The tracked cursor row (1-based); never asks the terminal.
int wherey();
// Text that went to standard output by other means than cprintf (a driver script's printf):
// the tracked row moves down by its newlines.
void note_written(const char *text);
// Foreground text colour (0..15, the PC's colour numbers) for later cprintf output.
void textcolor(int colour);
// Clears the screen and homes the cursor.
void clrscr();
// printf to the console, tracking the cursor row.
int cprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Non-zero when a key is waiting on standard input (never blocks).
int kbhit();
// The next key: its character, or 0 followed (on the next call) by its scan code for an
// extended key. Waits for a key when none is waiting.
int getch();
// With `on`, kbhit and getch also take the keys typed in the player's window, from Allegro's
// key buffer while its keyboard is installed: there is one keyboard, as on a PC whose BIOS
// reads it once a program has given it back. For an input script that took the keyboard.
void take_window_keys(bool on);

}  // namespace console
