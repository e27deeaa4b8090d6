// Level meter, text scope bar and beat detection (core/meter.cpp).
//
// The track loop runs vorn_update_meter() once per pass, after vorn_update_time(0)
// (core/timetext.h). It runs only in the foreground; no timer callback touches anything
// declared here.
//
// The meter's counts are kept in milliseconds of elapsed time, one millisecond standing for
// one pass of a loop that ran a thousand passes a second: the smoothing covers an eighth of
// the way per millisecond, a peak holds for 1000 ms and then falls by one every 50 ms,
// however often the loop now runs (it waits for events, 10 to 100 passes a second).
#pragma once

extern int vorn_vu;                  // level of the current pass, 0..64
extern int vu_peak;                  // peak level, 0..64 (-1 for one pass in 1001 of silence)
extern char vorn_scope_bar[67];      // "[" 64 cells "]" and a terminator (CP437 cell character)
extern float beat_thresholds[12];    // beat multipliers indexed by current_threshold

// What the meter keeps from one call to the next (all 0 at program start). A track start
// clears `peak` and `hold` through vu_peak_reset; `previous_level` carries over.
struct vorn_meter_memory {
    int peak;            // peak level, 0..64 (or -1, see vu_peak)
    int hold;            // ms since the peak was last raised (the fall starts after 1000)
    int previous_level;  // the level of the previous call (for smoothing and the beat test)
    long long last_ms;   // the clock at the previous call; 0 before the first
};
extern vorn_meter_memory vorn_meter_state;

// Milliseconds a single call counts at most (a call after a long stop: by then every count
// has long settled).
constexpr int VORN_METER_MAX_STEP_MS = 5000;
// The clock the meter counts by, in milliseconds (a steady clock; tests put their own in).
extern long long (*vorn_meter_clock)();

// Runs the meter once: reads the current engine's scope samples (a null pointer or a zero
// length reads as no samples), moves the smoothed level and the peak on by the milliseconds
// since the previous call (the first call counts one), sets vorn_vu and vu_peak and rebuilds
// vorn_scope_bar; with
// graphics on and not paused also runs the beat test (which may pick a new waveform,
// modifier and palette) and renders one frame. Returns the level, 0..64.
int vorn_update_meter();
// The raw level, -64..64, of `n` scope sample pairs: (largest - smallest pair mean) * 64 /
// 65535. A null pointer or n <= 0 gives -64 (no samples).
int vorn_meter_raw_level(const unsigned short *left, const unsigned short *right, int n);
// Writes the scope bar for a level (0..64) and a peak (any value; only 0..63 shows) into
// `bar` (67 bytes): "[" 64 cells "]". A cell character of 0 leaves the lit cells out.
void vorn_meter_build_bar(char *bar, int level, int peak, char cell);
// True when `level` against the previous level is a beat for the current threshold:
// sync_to_beats on, level > 8 and level > previous x beat_thresholds[current_threshold].
bool vorn_meter_is_beat(int level, int previous);
// Puts everything above back to its program-start value (the level, the peak, the bar, the
// beat multipliers, the meter's memory).
void vorn_meter_reset();
