// The audio-engine layer: the two static engine records and the choice of the current one.
#include "core/engine.h"

#include "core/engines/libamp.h"
#include "core/engines/xaudio.h"
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>

audio_engine audio_engines[2];
audio_engine *audio_engine_current = nullptr;

namespace {

// Four characters packed into one int, the first in the most significant byte.
constexpr int32_t engine_tag(char a, char b, char c, char d) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

}  // namespace

// Fills both records, makes the chosen one current and starts it.
int audio_init(int engine) {
    // Filled by field name: every other field starts at zero.
    audio_engines[0] = audio_engine{.id = engine_tag('L', 'A', 'M', 'P'),
                                    .description = "MP3 driver using LibAMP",
                                    .init = audio_libamp_init,
                                    .shutdown = audio_libamp_shutdown,
                                    .decode_frame = audio_libamp_decode_frame,
                                    .fill_buffer = audio_libamp_fill_buffer,
                                    .fast_forward = audio_libamp_fast_forward,
                                    .rewind = audio_libamp_rewind,
                                    .open = audio_libamp_open,
                                    .close = audio_libamp_close};
    audio_engines[1] = audio_engine{.id = engine_tag('X', 'A', 'M', 'P'),
                                    .description = "MP3 driver using XAudio",
                                    .init = audio_xaudio_init,
                                    .shutdown = audio_xaudio_shutdown,
                                    .decode_frame = audio_xaudio_decode_frame,
                                    .fill_buffer = audio_xaudio_fill_buffer,
                                    .fast_forward = audio_xaudio_fast_forward,
                                    .rewind = audio_xaudio_rewind,
                                    .open = audio_xaudio_open,
                                    .close = audio_xaudio_close};
    if (engine != 0 && engine != 1) {
        vorn_fatal("audio_init(): Driver specified is not valid\n");
    }
    audio_engine_current = &audio_engines[engine];
    return audio_engine_current->init();
}

// Shuts the current engine down at the normal end of the program.
void audio_exit() {
    if (!audio_engine_current) return;
    if (!audio_engine_current->shutdown())
        std::printf("audio_exit(): Warning! Error shutting down audio driver\n");
}
