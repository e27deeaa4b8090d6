// Placeholder engine layer until the decoders are connected.
#include "core/engine.h"
#include <cstdio>
#include <cstdlib>

namespace {
int no_init() { return 1; }
// -1 means the end, so a caller decoding until full stops at once.
int no_decode() { return -1; }
int no_seek(int) { return 1; }
int no_open(const char *) { return 0; }
int no_close(const char *) { return 1; }
}  // namespace

audio_engine audio_engines[2];
audio_engine *audio_engine_current = nullptr;

int audio_init(int engine) {
    // The values go in by position and must follow the field order of audio_engine; no_init serves
    // as both init and shutdown.
    for (auto &e : audio_engines)
        e = audio_engine{0, "", 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, no_init, no_init,
                         no_decode, no_decode, no_seek, no_seek, no_open, no_close};
    if (engine != 0 && engine != 1) {
        std::printf("audio_init(): Driver specified is not valid\n");
        std::exit(-1);
    }
    // Any number but 0 or 1 has already ended the program, so the index fits.
    audio_engine_current = &audio_engines[engine];
    return audio_engine_current->init();
}

void audio_exit() {}
