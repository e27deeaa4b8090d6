// The audio-stream calls of the decoder kits and the engine adapters, gathered in one table.
// It starts at Allegro's own functions; a test puts its own functions in so that the
// decoders can run without a sound card. The foreground thread uses the table, and the CD
// drive's worker thread uses its buffer and position calls on the drive's own stream; a test
// changes the table only while no such worker runs.
#pragma once

#include <allegro.h>

struct audio_stream_ops {
    // Creates a stream and starts it: `len` sample frames per buffer, `bits` 8 or 16, `stereo`
    // 0 or 1, `freq` in Hz, `vol` and `pan` 0..255. Null when no voice is free. Allegro's
    // table has the stream watched (wake::watch_stream), so that its free buffers wake the
    // foreground's wait.
    AUDIOSTREAM *(*play)(int len, int bits, int stereo, int freq, int vol, int pan);
    // Stops and destroys a stream made by `play` (no longer watched).
    void (*stop)(AUDIOSTREAM *stream);
    // The next buffer to fill (`len` frames), or null while the stream has none free.
    void *(*get_buffer)(AUDIOSTREAM *stream);
    // Hands the buffer got from `get_buffer` back to the stream, filled.
    void (*free_buffer)(AUDIOSTREAM *stream);
    // Play position of a voice in sample frames from the start of its sample; -1 when the
    // voice does not play.
    int (*voice_position)(int voice);
    // Volume of a voice, 0..255.
    int (*voice_volume)(int voice);
    // Sets the volume of a voice, 0..255.
    void (*set_voice_volume)(int voice, int volume);
    // The global digital volume that `set_volume` last set, 0..255.
    int (*digi_volume)();
    // The mixer's output rate in Hz (0 when sound is not installed).
    int (*mixer_frequency)();
    // Sets the global digital volume, 0..255 (`set_volume` with the MIDI volume unchanged).
    void (*set_digi_volume)(int volume);
};

// The table in use; starts at Allegro's functions.
extern audio_stream_ops audio_streams;

// Allegro's own table, to put back after a test.
audio_stream_ops audio_stream_allegro_ops();

// Gives a stream's voice its full level back when the global volume is above 0 and the voice
// was left at 0. Allegro's `set_volume(0)` also zeroes every playing voice and raising the
// global volume later does not restore them, so after a fade or a pause the stream would stay
// silent. Cheap: two calls; meant to run at every decode step.
void audio_stream_keep_heard(AUDIOSTREAM *stream);
