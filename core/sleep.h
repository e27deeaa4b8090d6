// The sleep timer ("-sleep N").
#pragma once

extern int sleep_fade_enabled;   // the fade was asked for by [options] sleep_fade = yes

// Arms the sleep timer for `minutes` minutes (nothing happens for minutes below 1).
void vorn_sleep_init(int minutes);
// Carries out, in the foreground, a fade step the timer asked for. Every foreground loop
// (track loop, CD loop, script delay) calls it once per pass.
void vorn_sleep_poll();
