// The audio-stream call table, filled with Allegro's functions at program start.
#include "platform/sound/audiostream.h"

#include "platform/sound/pulsedigi.h"
#include "platform/system/wake.h"

namespace {

// Starts a stream and has its free buffers wake the foreground's wait.
AUDIOSTREAM *play_watched(int len, int bits, int stereo, int freq, int vol, int pan) {
    AUDIOSTREAM *s = play_audio_stream(len, bits, stereo, freq, vol, pan);
    wake::watch_stream(s);
    return s;
}

// Stops watching a stream, then stops it.
void stop_watched(AUDIOSTREAM *s) {
    wake::unwatch_stream(s);
    stop_audio_stream(s);
}

// Hands a filled buffer back; the PulseAudio driver waits for the first ones to start.
void free_counted(AUDIOSTREAM *s) {
    free_audio_stream_buffer(s);
    pulsedigi::buffer_filled(s);
}

// The global digital volume as Allegro holds it.
int allegro_digi_volume() {
    int digi = 0;
    get_volume(&digi, nullptr);
    return digi;
}

// Sets the global digital volume and leaves the MIDI volume as it is.
void allegro_set_digi_volume(int volume) { set_volume(volume, -1); }

}  // namespace

// Allegro's functions, in the order of the table; the streams are watched by the wait.
audio_stream_ops audio_stream_allegro_ops() {
    return audio_stream_ops{play_watched,       stop_watched,      get_audio_stream_buffer,
                            free_counted, voice_get_position, voice_get_volume,
                            voice_set_volume,   allegro_digi_volume, get_mixer_frequency,
                            allegro_set_digi_volume};
}

audio_stream_ops audio_streams = audio_stream_allegro_ops();

// Restores the voice level lost to a `set_volume(0)` once the global volume is up again.
void audio_stream_keep_heard(AUDIOSTREAM *stream) {
    if (!stream) return;
    if (audio_streams.digi_volume() > 0 && audio_streams.voice_volume(stream->voice) == 0)
        audio_streams.set_voice_volume(stream->voice, 255);
}
