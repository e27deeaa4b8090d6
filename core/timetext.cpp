// The time texts: elapsed and remaining time of the current track (or the CD clock) as
// "%2d:%02d", at most five characters each, rewritten only when the elapsed seconds grow.
#include "core/timetext.h"

#include "cd/cd.h"
#include "core/engine.h"
#include "core/state.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

int vorn_time_last_elapsed;

namespace {

// Writes "%2d:%02d" of `seconds` into an 8-byte time text, cut to its first five
// characters (100 minutes and 5 seconds read "100:0").
void write_time(char *text, int seconds) {
    char full[32];
    std::snprintf(full, sizeof full, "%2d:%02d", seconds / 60, seconds % 60);
    std::memcpy(text, full, 5);
    text[5] = '\0';
}

}  // namespace

// The track length from the file size: frames of 144000 x bitrate / frequency bytes, 1152
// samples each. Everything in double, so neither a large file nor a zero rate can overflow
// or divide by zero.
double vorn_track_length(double file_size, int bitrate, int frequency) {
    if (frequency <= 0 || bitrate <= 0) return 0.0;
    double frame_bytes = 144.0 * 1000.0 * bitrate / frequency;
    if (!(frame_bytes > 0.0)) return 0.0;
    double frames = file_size / frame_bytes;
    return frames * 1152.0 / frequency;
}

// Brings vorn_time and vorn_time_remaining up to date (see meter.h). A drop of the elapsed
// seconds (a new track, a rewind) is remembered without a rewrite unless forced.
void vorn_update_time(int force) {
    int elapsed = 0;
    int remaining = 0;
    if (cd_mode) {
        elapsed = cd_seconds;
    } else if (audio_engine_current) {
        const audio_engine *e = audio_engine_current;
        elapsed = e->elapsed_seconds;
        double left = vorn_track_length(current_file_size, e->bitrate, e->frequency) - elapsed;
        if (left > static_cast<double>(INT_MAX)) left = static_cast<double>(INT_MAX);
        remaining = left > 0.0 ? static_cast<int>(std::trunc(left)) : 0;
    }

    if (elapsed > vorn_time_last_elapsed || force) {
        write_time(vorn_time, elapsed);
        write_time(vorn_time_remaining, remaining);
    }
    vorn_time[5] = '\0';
    vorn_time_remaining[5] = '\0';
    vorn_time_last_elapsed = elapsed;
}

// No elapsed time seen yet: the first update always writes the texts.
void vorn_time_reset() { vorn_time_last_elapsed = -999; }

namespace {
// The time texts' memory holds its program-start value before main runs.
[[maybe_unused]] const bool time_at_start = (vorn_time_reset(), true);
}  // namespace
