// The X server going away while the player runs: one clear line and exit code 255 (Xlib's
// own handler prints several lines and exits with 1, which is a joystick exit code).
#pragma once

namespace xlost {

// The message printed on standard output (after a line end, so that it does not join the
// status line).
extern const char message[];

// Installs the handler for a lost X connection (Xlib's I/O error handler). Call it before
// allegro_init opens the display.
void install();

}  // namespace xlost
