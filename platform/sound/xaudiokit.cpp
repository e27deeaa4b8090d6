// The XAudio kit: the decoding core feeds an Allegro audio stream of its own, converted to
// unsigned samples in place (with the left channel bit-inverted on request), and keeps the
// scope of each decoded block.
#include "platform/sound/xaudiokit.h"

#include "platform/sound/audiostream.h"

xa_decoder *xaudio_decoder = nullptr;
xa_input_module xaudio_input_module{};
AUDIOSTREAM *xaudio_stream = nullptr;
uint16_t xaudio_scope_left[XAUDIO_SCOPE_FRAMES];
uint16_t xaudio_scope_right[XAUDIO_SCOPE_FRAMES];
int xaudio_invert_left = 0;

namespace {

// Silent buffers queued since the file ended; once every buffer of the stream holds silence,
// all of the file was heard.
int silent_after_end = 0;

// Stops the stream of the loaded file, if any.
void stop_stream() {
    if (xaudio_stream) audio_streams.stop(xaudio_stream);
    xaudio_stream = nullptr;
    silent_after_end = 0;
}

// Fills `buffer` and every other free buffer of the stream with silence. -1 once the whole
// stream holds silence (what was queued before the end has been heard), else 0.
int queue_silence(void *buffer) {
    const int buffers = static_cast<int>(xaudio_stream->samp->len / XA_FRAMES_PER_DECODE);
    for (; buffer; buffer = audio_streams.get_buffer(xaudio_stream)) {
        uint16_t *v = static_cast<uint16_t *>(buffer);
        for (int k = 0; k < 2 * XA_FRAMES_PER_DECODE; ++k) v[k] = 0x8000;
        audio_streams.free_buffer(xaudio_stream);
        ++silent_after_end;
    }
    return silent_after_end >= buffers ? -1 : 0;
}

}  // namespace

// Makes the decoder and gives it the file input module.
int install_xaudio() {
    if (decoder_new(&xaudio_decoder) != XA_SUCCESS) return 0;
    file_input_module_register(&xaudio_input_module);
    decoder_input_module_register(xaudio_decoder, &xaudio_input_module);
    return 1;
}

// Opens the input, then the 44100 Hz stereo stream.
int load_xaudio(const char *path) {
    if (!xaudio_decoder) return 0;
    // A stream left open by a load without a close would otherwise play on unreachable.
    stop_stream();
    decoder_input_new(xaudio_decoder, path, -1);
    if (decoder_input_open(xaudio_decoder) != XA_SUCCESS) return 0;
    xaudio_stream = audio_streams.play(XA_FRAMES_PER_DECODE, 16, TRUE, XA_OUTPUT_RATE, 255, 128);
    if (!xaudio_stream) return 0;
    // A stream made after a fade to volume 0 must be heard at the player's volume again.
    audio_stream_keep_heard(xaudio_stream);
    return 1;
}

// Decodes one block into the free stream buffer and converts it there, in one pass.
int poll_xaudio() {
    if (!xaudio_stream) return -1;
    audio_stream_keep_heard(xaudio_stream);
    void *buffer = audio_streams.get_buffer(xaudio_stream);
    // Behind the end, silence until all of the file was heard (a stream nobody feeds replays
    // what it holds).
    if (silent_after_end > 0) return queue_silence(buffer);
    if (!buffer) return 0;
    uint16_t *v = static_cast<uint16_t *>(buffer);
    if (decoder_decode(xaudio_decoder, static_cast<int16_t *>(buffer)) != XA_SUCCESS ||
        xaudio_decoder->output_buffer->size == 0)
        return queue_silence(buffer);
    // Signed to unsigned; the scope keeps the values before the inversion.
    const bool invert = xaudio_invert_left != 0;
    for (int k = 0; k < 2 * XA_FRAMES_PER_DECODE; ++k) {
        uint16_t u = static_cast<uint16_t>(v[k] ^ 0x8000);
        if (k < 2 * XAUDIO_SCOPE_FRAMES) {
            if (k & 1)
                xaudio_scope_right[k >> 1] = u;
            else
                xaudio_scope_left[k >> 1] = u;
        }
        if (invert && !(k & 1)) u ^= 0xFFFF;
        v[k] = u;
    }
    audio_streams.free_buffer(xaudio_stream);
    return 1;
}

// The decoding core's seek to a time; a time before the start is the start, as the decoding
// core has it (the sum the caller made may be negative).
void seek_xaudio(long long seconds) {
    if (!xaudio_decoder) return;
    decoder_input_seek_to_time(xaudio_decoder, static_cast<float>(seconds < 0 ? 0 : seconds));
    silent_after_end = 0;  // a seek back from the silence behind the end plays again
}

// Stops the stream and closes the input.
void close_xaudio() {
    stop_stream();
    if (xaudio_decoder) decoder_input_close(xaudio_decoder);
}

// Stops the stream and deletes the decoder.
void unload_xaudio() {
    stop_stream();
    decoder_delete(xaudio_decoder);
    xaudio_decoder = nullptr;
}
