// The XAudio engine: the XAudio kit decodes 1152 stereo frames at 44100 Hz per step straight
// into a buffer of the engine's own audio stream, which the adapter turns into unsigned
// samples in place (inverting the left channel for surround) while it copies the scope.
#include "core/engine.h"
#include "core/engines/engines.h"
#include "platform/audiostream.h"

xa_decoder *xaudio_decoder = nullptr;
xa_input_module xaudio_input_module{};
AUDIOSTREAM *xaudio_stream = nullptr;
uint16_t xaudio_scope_left[1024];
uint16_t xaudio_scope_right[1024];

namespace {

// Whole seconds of the decoder's time code.
int xaudio_time() {
    const xa_timecode &t = xaudio_decoder->status->timecode;
    return t.h * 3600 + t.m * 60 + t.s;
}

}  // namespace

// Makes the decoder and gives it the file input module.
int audio_xaudio_init() {
    if (decoder_new(&xaudio_decoder) != XA_SUCCESS) return 0;
    file_input_module_register(&xaudio_input_module);
    decoder_input_module_register(xaudio_decoder, &xaudio_input_module);
    return 1;
}

// Deletes the decoder (and a stream still open).
int audio_xaudio_shutdown() {
    if (xaudio_stream) audio_streams.stop(xaudio_stream);
    xaudio_stream = nullptr;
    decoder_delete(xaudio_decoder);
    xaudio_decoder = nullptr;
    return 1;
}

// Opens the input, then the 44100 Hz stereo stream, and copies the stream values.
int audio_xaudio_open(const char *path) {
    if (!xaudio_decoder) return 0;
    // A stream left open by an open without a close would otherwise play on unreachable.
    if (xaudio_stream) audio_streams.stop(xaudio_stream);
    xaudio_stream = nullptr;
    decoder_input_new(xaudio_decoder, path, -1);
    if (decoder_input_open(xaudio_decoder) != XA_SUCCESS) return 0;
    xaudio_stream = audio_streams.play(XA_FRAMES_PER_DECODE, 16, TRUE, XA_OUTPUT_RATE, 255, 128);
    if (!xaudio_stream) return 0;
    // A stream made after a fade to volume 0 must be heard at the player's volume again.
    audio_stream_keep_heard(xaudio_stream);
    audio_engine *e = audio_engine_current;
    const xa_status &st = *xaudio_decoder->status;
    e->layer = st.layer;
    e->mpeg_version = st.level;
    e->bitrate = st.bitrate;
    e->frequency = st.frequency;
    e->stereo = xaudio_decoder->output_buffer->stereo;
    return 1;
}

// Decodes one block into the free stream buffer, in place.
int audio_xaudio_decode_frame() {
    if (!xaudio_stream) return -1;
    audio_stream_keep_heard(xaudio_stream);
    void *buffer = audio_streams.get_buffer(xaudio_stream);
    if (!buffer) return 0;
    int16_t *pcm = static_cast<int16_t *>(buffer);
    if (decoder_decode(xaudio_decoder, pcm) != XA_SUCCESS || xaudio_decoder->output_buffer->size == 0) {
        // Nothing more: the buffer plays silence rather than what it held before.
        uint16_t *v = static_cast<uint16_t *>(buffer);
        for (int k = 0; k < 2 * XA_FRAMES_PER_DECODE; ++k) v[k] = 0x8000;
        audio_streams.free_buffer(xaudio_stream);
        return -1;
    }
    // Signed to unsigned in place, one pass; the scope keeps the values before the inversion.
    uint16_t *v = static_cast<uint16_t *>(buffer);
    const bool surround = audio_engine_current->surround != 0;
    for (int k = 0; k < 2 * XA_FRAMES_PER_DECODE; ++k) {
        uint16_t u = static_cast<uint16_t>(v[k] ^ 0x8000);
        if (k < 2048) {
            if (k & 1) xaudio_scope_right[k >> 1] = u;
            else xaudio_scope_left[k >> 1] = u;
        }
        if (surround && !(k & 1)) u ^= 0xFFFF;
        v[k] = u;
    }
    audio_streams.free_buffer(xaudio_stream);
    audio_engine *e = audio_engine_current;
    e->scope_length = 1024;
    e->scope_left = xaudio_scope_left;
    e->scope_right = xaudio_scope_right;
    e->elapsed_seconds = xaudio_time();
    return 1;
}

// Decode steps until one does not decode.
int audio_xaudio_fill_buffer() {
    int r;
    do {
        r = audio_xaudio_decode_frame();
    } while (r == 1);
    return r;
}

namespace {

// Seeks to the time code moved by `seconds`, computed in 64 bits (ffwd_rew_speed may be any
// int); before the start is the start, as the kit has it.
void xaudio_seek_by(long long seconds) {
    if (!xaudio_decoder) return;
    const long long t = static_cast<long long>(xaudio_time()) + seconds;
    decoder_input_seek_to_time(xaudio_decoder, static_cast<float>(t < 0 ? 0 : t));
}

}  // namespace

// Seeks to the time code plus the seconds.
int audio_xaudio_fast_forward(int seconds) {
    xaudio_seek_by(seconds);
    return 1;
}

// Seeks to the time code minus the seconds.
int audio_xaudio_rewind(int seconds) {
    xaudio_seek_by(-static_cast<long long>(seconds));
    return 1;
}

// Stops the stream and closes the input.
int audio_xaudio_close(const char *) {
    if (xaudio_stream) audio_streams.stop(xaudio_stream);
    xaudio_stream = nullptr;
    if (xaudio_decoder) decoder_input_close(xaudio_decoder);
    return 1;
}
