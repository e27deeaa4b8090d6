// Level meter, text scope bar, beat detection and the time texts.
#pragma once

extern int vorn_vu;                  // level of the current pass, 0..64
extern int vu_peak;                  // peak level (holds 1000 passes, then falls)
extern char vorn_scope_bar[67];      // "[" 64 cells "]"
extern float beat_thresholds[12];    // beat multipliers indexed by current_threshold

// Runs the meter once (and, with graphics on and not paused, the beat test and one frame).
int vorn_update_meter();
// Rewrites vorn_time and vorn_time_remaining when the elapsed seconds grew or when forced.
void vorn_update_time(int force);
