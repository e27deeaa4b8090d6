// The title scroll timer of the visualisation and the value of its period.
#pragma once

#include <allegro.h>

// Period of the title scroll timer in Allegro's timer ticks: 8 ticks a second (149147).
constexpr long VORN_TITLE_TIMER_PERIOD = BPS_TO_TIMER(8);

// Timer callback (Allegro's timer thread), 8 times a second: moves `title_scroll_pos` on by
// one character; after the last character it restarts at 0, draws a new `title_row`
// (0..189) and counts a positive `title_passes_left` down by one.
void vorn_gfx_title_timer();
// Empty marker right after vorn_gfx_title_timer: the end of its code for locking.
void vorn_gfx_title_timer_end();
