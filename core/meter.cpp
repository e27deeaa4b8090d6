// The level meter: turns the current engine's scope samples into a level of 0 to 64, keeps
// a peak that holds and then falls, builds the text scope bar and, with the visualisation
// on, runs the beat test and has one frame rendered.
#include "core/meter.h"

#include "core/engine.h"
#include "core/options.h"
#include "core/state.h"
#include "platform/system/wake.h"
#include "vis/vis.h"

#include <cstring>

int vorn_vu;
int vu_peak;
char vorn_scope_bar[67];
float beat_thresholds[12];
vorn_meter_memory vorn_meter_state;
long long (*vorn_meter_clock)();

namespace {

// The beat multipliers at program start; slot 11 is the one "-beatsync" sets.
constexpr float beat_thresholds_at_start[12] = {999.0f, 8.0f, 4.0f,  3.0f, 2.0f,  1.75f,
                                                1.25f,  0.9f, 0.5f,  0.1f, -1.0f, -999.0f};

// Milliseconds a peak holds before it starts to fall, and the milliseconds between two falls.
constexpr int peak_hold_ms = 1000;
constexpr int peak_fall_ms = 50;

// The milliseconds this call stands for: those since the previous call, 1 for the first,
// at most VORN_METER_MAX_STEP_MS (and none when the clock went back).
int elapsed_steps(vorn_meter_memory &s) {
    const long long now = vorn_meter_clock();
    long long steps = s.last_ms ? now - s.last_ms : 1;
    s.last_ms = now;
    if (steps < 0) steps = 0;
    if (steps > VORN_METER_MAX_STEP_MS) steps = VORN_METER_MAX_STEP_MS;
    return static_cast<int>(steps);
}

// One millisecond of the peak: a louder level lifts it at once; otherwise, after the hold,
// it falls by one every peak_fall_ms.
void peak_step(vorn_meter_memory &s, int level) {
    if (level > s.peak) {
        s.peak = level;
        s.hold = 0;
    } else if (++s.hold > peak_hold_ms - 1) {
        --s.peak;
        s.hold = peak_hold_ms - peak_fall_ms;
    }
}

// The change a detected beat makes: a new waveform, a new modifier when change_zoom_method
// is on (the current one is moved on to an enabled one either way), and a new palette.
void beat_change() {
    vorn_gfx_step_choice(change_zoom_method);
    vorn_gfx_new_palette();
}

}  // namespace

// The spread between the largest and the smallest mean of a sample pair, scaled to 64. The
// samples are unsigned 16-bit, so a full swing gives 64 and silence 0; no samples leave the
// starting values (largest 0, smallest 65535), which gives -64.
int vorn_meter_raw_level(const unsigned short *left, const unsigned short *right, int n) {
    int largest = 0;
    int smallest = 65535;
    if (n > 0 && left && right) {
        for (int i = 0; i < n; ++i) {
            int m = (static_cast<int>(left[i]) + static_cast<int>(right[i])) >> 1;
            if (m > largest) largest = m;
            if (m < smallest) smallest = m;
        }
    }
    return (largest - smallest) * 64 / 65535;
}

// Fills the 64 cells of the bar: the peak's cell shows '|', the cells below the level the
// cell character (left out when it is 0), the others '-'.
void vorn_meter_build_bar(char *bar, int level, int peak, char cell) {
    char *p = bar;
    *p++ = '[';
    for (int i = 0; i < 64; ++i) {
        if (i == peak)
            *p++ = '|';
        else if (i < level) {
            if (cell) *p++ = cell;
        } else
            *p++ = '-';
    }
    *p++ = ']';
    *p = '\0';
}

// The beat test, compared in floating point and strictly greater, so that a level that
// merely holds is no beat however low the multiplier.
bool vorn_meter_is_beat(int level, int previous) {
    if (!sync_to_beats || level <= 8) return false;
    return static_cast<float>(level) > static_cast<float>(previous) * beat_thresholds[current_threshold];
}

// One pass of the meter (see meter.h). Runs in every display mode and also while paused.
int vorn_update_meter() {
    vorn_meter_memory &s = vorn_meter_state;
    if (vu_peak_reset) {
        s.peak = 0;
        s.hold = 0;
        vu_peak_reset = 0;
    }

    const audio_engine *e = audio_engine_current;
    int raw = e ? vorn_meter_raw_level(e->scope_left, e->scope_right, e->scope_length)
                : vorn_meter_raw_level(nullptr, nullptr, 0);

    // The text scope moves smoothly: each millisecond covers an eighth of the way to the new
    // level (an arithmetic shift, so that a falling level rounds down as well), and the peak
    // moves on by each millisecond's level. Without smoothing the level is the raw one at
    // once, and a louder level lifts the peak even in a call that counts no millisecond.
    const bool smooth = !graphical_output && text_scope_smooth;
    const int steps = elapsed_steps(s);
    auto clamp = [](int v) { return v < 0 ? 0 : v > 64 ? 64 : v; };
    int level = smooth ? s.previous_level : clamp(raw);
    for (int i = 0; i < steps; ++i) {
        if (smooth) level = clamp((raw + 7 * level) >> 3);
        peak_step(s, level);
    }
    if (steps == 0 && level > s.peak) peak_step(s, level);
    vorn_vu = level;
    vu_peak = s.peak;

    vorn_meter_build_bar(vorn_scope_bar, level, s.peak, text_scope_char[0]);

    if (graphical_output && !vorn_paused) {
        if (vorn_meter_is_beat(level, s.previous_level)) beat_change();
        vorn_gfx_render();
    }

    s.previous_level = level;
    return level;
}

// The meter's program-start values: no level, no peak, an empty bar, the shipped beat
// multipliers and no memory of an earlier pass.
void vorn_meter_reset() {
    vorn_vu = 0;
    vu_peak = 0;
    std::memset(vorn_scope_bar, 0, sizeof vorn_scope_bar);
    std::memcpy(beat_thresholds, beat_thresholds_at_start, sizeof beat_thresholds);
    vorn_meter_state = {};
    vorn_meter_clock = wake::now_ms;
}

namespace {
// The meter holds its program-start values before main runs.
[[maybe_unused]] const bool meter_at_start = (vorn_meter_reset(), true);
}  // namespace
