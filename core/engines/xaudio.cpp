// The XAudio engine: a thin adapter that drives the XAudio kit and copies its values into
// the current engine record.
#include "core/engines/xaudio.h"

#include "core/engine.h"
#include "platform/sound/xaudiokit.h"

namespace {

// Whole seconds of the decoder's time code (the end of the block decoded last).
int xaudio_seconds() {
    const xa_timecode &t = xaudio_decoder->status->timecode;
    return t.h * 3600 + t.m * 60 + t.s;
}

// After a step that decoded a block: the scope and the play time come back.
void xaudio_after_step() {
    audio_engine *e = audio_engine_current;
    e->scope_length = XAUDIO_SCOPE_FRAMES;
    e->scope_left = xaudio_scope_left;
    e->scope_right = xaudio_scope_right;
    e->elapsed_seconds = xaudio_seconds();
}

}  // namespace

// Sets the kit up.
int audio_xaudio_init() { return install_xaudio(); }

// Unloads the kit.
int audio_xaudio_shutdown() {
    unload_xaudio();
    return 1;
}

// Loads the file and copies the stream values the decoder's status then holds.
int audio_xaudio_open(const char *path) {
    if (!load_xaudio(path)) return 0;
    audio_engine *e = audio_engine_current;
    const xa_status &st = *xaudio_decoder->status;
    e->layer = st.layer;
    e->mpeg_version = st.level;
    e->bitrate = st.bitrate;
    e->frequency = st.frequency;
    e->stereo = xaudio_decoder->output_buffer->stereo;
    return 1;
}

// The surround flag goes to the kit, one kit step, and the copies after a decoded block.
int audio_xaudio_decode_frame() {
    xaudio_invert_left = audio_engine_current->surround;
    const int r = poll_xaudio();
    if (r == 1) xaudio_after_step();
    return r;
}

// Decode steps until one does not decode.
int audio_xaudio_fill_buffer() {
    int r;
    do {
        r = audio_xaudio_decode_frame();
    } while (r == 1);
    return r;
}

// Seeks to the time code plus the seconds (in 64 bits: the step may be any int); the play
// time follows at once.
int audio_xaudio_fast_forward(int seconds) {
    if (!xaudio_decoder) return 1;
    seek_xaudio(static_cast<long long>(xaudio_seconds()) + seconds);
    audio_engine_current->elapsed_seconds = xaudio_seconds();
    return 1;
}

// Seeks to the time code minus the seconds; the play time follows at once.
int audio_xaudio_rewind(int seconds) {
    if (!xaudio_decoder) return 1;
    seek_xaudio(static_cast<long long>(xaudio_seconds()) - seconds);
    audio_engine_current->elapsed_seconds = xaudio_seconds();
    return 1;
}

// Stops the stream and closes the input.
int audio_xaudio_close(const char *) {
    close_xaudio();
    return 1;
}
