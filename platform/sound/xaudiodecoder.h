// The decoding core of the XAudio kit (platform/sound/xaudiokit.h): an MPEG layer I/II/III decoder
// (libmad, with soxr for the rate) behind a decoder handle with pluggable input modules. Every decode call hands out exactly 1152
// stereo frames of signed 16-bit PCM at 44100 Hz, whatever the file's rate and mode: mono is
// doubled to both channels, other rates are converted, and the last call of a file is padded
// with silence. ID3v2 tags at the start of a file are skipped. It touches no sound output.
// Results: XA_SUCCESS (0) or a negative XA_ERROR_* code.
#pragma once

#include <cstdint>

constexpr int XA_SUCCESS = 0;
constexpr int XA_ERROR_OUT_OF_MEMORY = -1;
constexpr int XA_ERROR_NO_INPUT = -2;       // no input made, or the input cannot be opened
constexpr int XA_ERROR_NO_MPEG = -3;        // the input holds no MPEG audio frame
constexpr int XA_ERROR_END_OF_INPUT = -4;   // everything was handed out
constexpr int XA_ERROR_NO_MODULE = -5;      // no registered input module accepts the name
constexpr int XA_ERROR_INVALID = -6;        // a null or closed handle

// Sample frames handed out per decode call, and their rate in Hz.
constexpr int XA_FRAMES_PER_DECODE = 1152;
constexpr int XA_OUTPUT_RATE = 44100;

// An input module: how the decoder reaches the bytes of a named input.
struct xa_input_module {
    // True when this module can read the named input.
    bool (*accepts)(const char *name);
    // Opens the named input; an opaque handle or null.
    void *(*open)(const char *name);
    // Reads up to `size` bytes into `buffer`; the count read, 0 at the end.
    long (*read)(void *handle, unsigned char *buffer, long size);
    // Moves to byte `offset` from the start; 0 on success.
    int (*seek)(void *handle, long long offset);
    // Size of the input in bytes (-1 when unknown).
    long long (*size)(void *handle);
    // Releases the handle.
    void (*close)(void *handle);
};

// A time code: hours, minutes, seconds and hundredths.
struct xa_timecode {
    int h, m, s, f;
};

// What the decoder knows of the open input.
struct xa_status {
    int layer;         // MPEG audio layer, 1..3
    int level;         // MPEG version, 1 or 2 (MPEG 2.5 reads as 2)
    int bitrate;       // bit rate of the first frame, kbit/s
    int frequency;     // sample rate of the file, Hz
    int stereo;        // 1 when the file is stereo
    float duration;    // length of the stream in seconds (0 when unknown)
    xa_timecode timecode;  // position of the end of the last block handed out
};

// The decoder's last output.
struct xa_output_buffer {
    int size;          // bytes of the last block (4608), 0 after the end
    int stereo;        // the file's mode: 1 stereo (set at open, before any frame is decoded)
    int sample_rate;   // 44100
    int bytes_per_sample;  // 2
};

struct xa_decoder_state;

// A decoder handle; `status` and `output_buffer` may be read at any time.
struct xa_decoder {
    xa_status *status;
    xa_output_buffer *output_buffer;
    xa_decoder_state *state;  // the kit's own
};

// Makes a decoder into *decoder; XA_SUCCESS or an error.
int decoder_new(xa_decoder **decoder);
// Deletes a decoder (its open input included); XA_SUCCESS.
int decoder_delete(xa_decoder *decoder);
// Fills `module` with the kit's file input module (paths through the DOS file-name layer).
int file_input_module_register(xa_input_module *module);
// Adds an input module to a decoder (copied); XA_SUCCESS.
int decoder_input_module_register(xa_decoder *decoder, const xa_input_module *module);
// Names the input to decode, closing an input that is still open. `module` is the index of a
// registered module, or -1 for the first that accepts the name.
int decoder_input_new(xa_decoder *decoder, const char *name, int module);
// Opens the named input and reads its first frame header into the status; an error when the
// input cannot be opened or holds no MPEG frame.
int decoder_input_open(xa_decoder *decoder);
// Closes the input (nothing when none is open); XA_SUCCESS.
int decoder_input_close(xa_decoder *decoder);
// Decodes the next 1152 stereo frames at 44100 Hz into `output` (4608 bytes, interleaved,
// left first). XA_SUCCESS with output_buffer->size 4608; XA_ERROR_END_OF_INPUT with size 0
// once everything was handed out; an error while no input is open.
int decoder_decode(xa_decoder *decoder, int16_t *output);
// Moves to a time in seconds (a negative time is 0; a time past the end ends the input) by
// the stream's duration; the time code then reads that time. XA_SUCCESS.
int decoder_input_seek_to_time(xa_decoder *decoder, float seconds);
