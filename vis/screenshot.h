// Screenshots of the screen, saved as numbered 8-bit BMP files in the current directory.
#pragma once

// Writes into `out` (`size` bytes) the first name "shot%03d.bmp" (n = 0, 1, 2, ...: shot000.bmp
// to shot999.bmp, then shot1000.bmp and on) that names no existing file in the current
// directory (names compared as DOS does, without regard to letter case). False, with `out`
// holding "", when every number up to INT_MAX is taken or `size` is too small.
bool _vorn_gfx_screenshot_name(char *out, int size);
