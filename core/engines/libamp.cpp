// The LibAMP engine: a thin adapter that drives the LibAMP kit and copies its variables into
// the current engine record.
#include "core/engines/libamp.h"

#include "core/engine.h"
#include "platform/sound/ampkit.h"

#include <climits>

namespace {

// After every kit step: the surround flag goes to the kit (it reaches the samples converted
// from the next step on) and the scope and play time come back.
void libamp_after_step() {
    audio_engine *e = audio_engine_current;
    amp_reverse_phase = e->surround;
    e->scope_length = amp_scope_length;
    e->scope_left = amp_scope_left;
    e->scope_right = amp_scope_right;
    e->elapsed_seconds = amp_play_time;
}

// Frames to seek for `seconds`: the product first, the quotient truncated toward zero, in
// 64 bits (ffwd_rew_speed may be any int) and kept inside the range of an int.
int libamp_frames(long long seconds) {
    if (amp_pollsize <= 0) return 0;
    const long long frames = seconds * amp_samprat / amp_pollsize;
    return static_cast<int>(frames < INT_MIN ? INT_MIN : (frames > INT_MAX ? INT_MAX : frames));
}

}  // namespace

// Sets the kit up.
int audio_libamp_init() { return install_amp(); }

// Unloads the kit.
int audio_libamp_shutdown() {
    unload_amp();
    return 1;
}

// One kit poll and the copies after it.
int audio_libamp_decode_frame() {
    const int r = poll_amp();
    libamp_after_step();
    return r;
}

// Kit polls until the stream is full or over, and the copies after them.
int audio_libamp_fill_buffer() {
    const int r = run_amp();
    libamp_after_step();
    return r;
}

// Seeks forward by the frames that many seconds hold; the play time follows at once.
int audio_libamp_fast_forward(int seconds) {
    seek_amp_rel(libamp_frames(seconds));
    audio_engine_current->elapsed_seconds = amp_play_time;
    return 1;
}

// Seeks back by the frames that many seconds hold; the play time follows at once.
int audio_libamp_rewind(int seconds) {
    seek_amp_rel(libamp_frames(-static_cast<long long>(seconds)));
    audio_engine_current->elapsed_seconds = amp_play_time;
    return 1;
}

// Loads the file and copies the stream values the kit then holds.
int audio_libamp_open(const char *path) {
    const int r = load_amp(path, 0);
    audio_engine *e = audio_engine_current;
    e->layer = amp_layer;
    e->mpeg_version = amp_mpg_ver;
    e->bitrate = amp_bitrate;
    e->frequency = amp_samprat;
    e->stereo = amp_stereo;
    // The load released the earlier file's stream buffer: the scope must not point into it.
    e->scope_length = amp_scope_length;
    e->scope_left = amp_scope_left;
    e->scope_right = amp_scope_right;
    return r;
}

// Stops the stream and releases the file; the scope the record shows goes with it.
int audio_libamp_close(const char *) {
    close_amp();
    audio_engine *e = audio_engine_current;
    e->scope_length = amp_scope_length;
    e->scope_left = amp_scope_left;
    e->scope_right = amp_scope_right;
    return 1;
}
