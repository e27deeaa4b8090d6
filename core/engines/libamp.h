// The LibAMP engine's operations (core/engines/libamp.cpp), over the LibAMP kit
// (platform/sound/ampkit.h). Each works on `audio_engine_current`; results as core/engine.h
// describes them; seconds are whole seconds.
#pragma once

// Starts the kit: its result (non-zero when ready).
int audio_libamp_init();
// Unloads the kit; 1.
int audio_libamp_shutdown();
// One kit poll: 1 decoded, 0 no room or still playing out, -1 finished or nothing loaded;
// then hands `surround` to the kit (so it reaches the samples of the next step) and copies
// the scope fields and the elapsed seconds.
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
// Stops the stream and releases the file; the scope fields then show nothing; 1.
int audio_libamp_close(const char *path);
