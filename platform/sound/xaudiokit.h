// The XAudio kit: plays one MPEG file at a time into its own Allegro audio stream, always at
// 44100 Hz in stereo, decoded by its decoding core (platform/sound/xaudiodecoder.h) 1152 frames per
// step. Each step decodes straight into a free buffer of the stream and turns the signed
// samples into unsigned ones in place (the left channel bit-inverted on request), copying the
// first 1024 frames into the scope arrays on the way. Foreground use only.
#pragma once

#include "platform/sound/xaudiodecoder.h"

#include <cstdint>

struct AUDIOSTREAM;

// Sample frames of each scope array.
constexpr int XAUDIO_SCOPE_FRAMES = 1024;

extern xa_decoder *xaudio_decoder;           // made by install_xaudio, deleted by unload_xaudio
extern xa_input_module xaudio_input_module;  // the decoding core's file input module
extern AUDIOSTREAM *xaudio_stream;           // the loaded file's stream; null while none
// Left and right samples (unsigned, 0x8000 silence) of the first 1024 frames of the block
// decoded last, as decoded: the inversion is not in them.
extern uint16_t xaudio_scope_left[XAUDIO_SCOPE_FRAMES];
extern uint16_t xaudio_scope_right[XAUDIO_SCOPE_FRAMES];
// Non-zero: every left value is queued bit-inverted. Read during each step, so a change
// reaches the block that step decodes.
extern int xaudio_invert_left;

// Makes the decoder and registers the file input module with it: 1, or 0 when no decoder
// could be made.
int install_xaudio();
// Opens `path` (first releasing a stream still open) and starts a 44100 Hz stereo stream of
// 1152-frame buffers for it: 1; 0 when the input cannot be opened or no stream can be made
// (an open input then stays open until the next load or the unload). The stream values are
// in xaudio_decoder->status and ->output_buffer afterwards.
int load_xaudio(const char *path);
// One decode step; never waits. 1 when a block was decoded into a stream buffer; 0 when the
// stream has no free buffer, and after the end of the file (or a decoding error) while what
// was queued before it is still being heard: every free buffer is then filled with silence;
// -1 once the whole stream holds silence, and while nothing is loaded (nothing touched).
int poll_xaudio();
// Moves to `seconds` from the start of the file (a negative time is 0): the next step decodes
// from there, and xaudio_decoder->status->timecode tells the new position. Nothing while no
// decoder is made.
void seek_xaudio(long long seconds);
// Stops the stream (none is open afterwards) and closes the input.
void close_xaudio();
// Stops a stream still open and deletes the decoder; install_xaudio is needed again.
void unload_xaudio();
