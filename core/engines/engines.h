// The two audio-engine adapters behind the `audio_engine` records: the LibAMP engine over the
// LibAMP kit (platform/ampkit.h) and the XAudio engine over the XAudio kit
// (platform/xaudiokit.h). Each operation works on `audio_engine_current`. Results as
// core/engine.h describes them; seconds are whole seconds.
#pragma once

#include "platform/xaudiokit.h"

#include <allegro.h>
#include <cstdint>

// ---- LibAMP engine ------------------------------------------------------------------------
// Starts the kit: its result (non-zero when ready).
int audio_libamp_init();
// Unloads the kit; 1.
int audio_libamp_shutdown();
// One kit poll: 1 decoded, 0 no room or still playing out, -1 finished or nothing loaded;
// then hands `surround` to the kit and copies the scope fields and the elapsed seconds.
int audio_libamp_decode_frame();
// Kit polls until full (0) or the end (-1), with the same hand-over and copies.
int audio_libamp_fill_buffer();
// Relative seek by seconds * samprat / pollsize frames (forward); 1.
int audio_libamp_fast_forward(int seconds);
// Relative seek by (-seconds) * samprat / pollsize frames; 1.
int audio_libamp_rewind(int seconds);
// Loads the file without looping and copies the stream values (also on failure, when they
// still describe the file loaded before); the load's result.
int audio_libamp_open(const char *path);
// Nothing: the file stays loaded until the next open or the shutdown; 1.
int audio_libamp_close(const char *path);

// ---- XAudio engine ------------------------------------------------------------------------
// Makes the decoder and registers the file input module: 1, or 0 when no decoder was made.
int audio_xaudio_init();
// Deletes the decoder; 1.
int audio_xaudio_shutdown();
// One decoded block into the 44100 Hz stereo stream: 1; 0 when the stream has no free
// buffer; -1 at the end, on an error or while no file is open.
int audio_xaudio_decode_frame();
// Decode steps until one gives anything but 1; that result.
int audio_xaudio_fill_buffer();
// Seeks to the decoder's time code (whole seconds) plus seconds; 1.
int audio_xaudio_fast_forward(int seconds);
// Seeks to the decoder's time code (whole seconds) minus seconds; 1.
int audio_xaudio_rewind(int seconds);
// Opens the input and its 44100 Hz stereo stream and copies the stream values: 1, or 0.
int audio_xaudio_open(const char *path);
// Stops the stream and closes the input; 1.
int audio_xaudio_close(const char *path);

// State of the XAudio adapter.
extern xa_decoder *xaudio_decoder;              // made by init, freed by shutdown
extern xa_input_module xaudio_input_module;     // the kit's file input module
extern AUDIOSTREAM *xaudio_stream;              // the open file's stream; null while closed
extern uint16_t xaudio_scope_left[1024];        // left samples of the last decoded block
extern uint16_t xaudio_scope_right[1024];       // right samples of the same frames
