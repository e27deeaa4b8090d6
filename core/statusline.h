// The text status line, rewritten in place at the start of its row: the track loop's and the
// CD loop's. The line last written is kept (the two loops never run at once), so an unchanged
// line is not written again; the terminal asks for it again after Ctrl+Z and fg or a change of
// size. On a terminal narrower than the line it is cut to the width, to stay on its row. A line
// still on the screen when the program ends is ended with a newline, so the shell's prompt does
// not overwrite it.
#pragma once

// Writes `text` (without the carriage return) when it differs from the line written last.
void vorn_status_line(const char *text);
// Forgets the line written last, so the next one is written whatever it holds (track start).
void vorn_status_line_forget();
// Ends a status line still open on its row with a newline (so that text printed next starts on
// a row of its own instead of over the line) and forgets it, so the next one is written again.
// For text printed in the middle of a track: the help screen, the track shown again after the
// graphics toggle.
void vorn_status_line_end();
