// The XAudio engine's operations (core/engines/xaudio.cpp), over the XAudio kit
// (platform/sound/xaudiokit.h). Each works on `audio_engine_current`; results as core/engine.h
// describes them; seconds are whole seconds.
#pragma once

// Makes the decoder and registers the file input module: 1, or 0 when no decoder was made.
int audio_xaudio_init();
// Deletes the decoder; 1.
int audio_xaudio_shutdown();
// Hands `surround` to the kit (it reaches this very step), then one decoded block into the
// 44100 Hz stereo stream: 1, and the scope fields and the elapsed seconds copied; 0 when the
// stream has no free buffer; -1 at the end, on an error or while no file is open (then the
// record is left as it was).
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
