// The audio-engine layer: every MPEG playback goes through one `audio_engine` record.
// Two static records exist: index 0 is the LibAMP engine (libmpg123 behind it), index 1 the
// XAudio engine (libmad and soxr behind it). `audio_init` makes one of them current.
#pragma once

#include <cstdint>

// Every field starts at zero, so a record filled by field name names only what it sets.
struct audio_engine {
    int32_t id = 0;                             // four characters, first in the most significant byte
    char description[256]{};                    // "MP3 driver using LibAMP" / "MP3 driver using XAudio"
    int scope_length = 0;                       // entries readable through each scope pointer (1024 once decoded)
    uint16_t *scope_left = nullptr;             // left scope samples, unsigned, 0x8000 silence; may be null
    uint16_t *scope_right = nullptr;            // right scope samples, same form; may be null
    int frequency = 0;                          // sample rate of the open file, Hz
    int bitrate = 0;                            // bit rate of the open file, kbit/s
    int layer = 0;                              // MPEG audio layer (2 or 3)
    int mpeg_version = 0;                       // MPEG version (1 or 2; 2.5 reads as 2)
    int stereo = 0;                             // non-zero when the file is stereo
    int surround = 0;                           // phase inversion of one channel when non-zero
    int elapsed_seconds = 0;                    // whole seconds played of the open file
    int (*init)() = nullptr;                    // start the decoder: non-zero on success
    int (*shutdown)() = nullptr;                // stop the decoder: non-zero on success
    int (*decode_frame)() = nullptr;            // 1 decoded, 0 no free output buffer, negative at the end
    int (*fill_buffer)() = nullptr;             // decode until full: 0 full, -1 at the end
    int (*fast_forward)(int seconds) = nullptr; // move forward by seconds; 1
    int (*rewind)(int seconds) = nullptr;       // move back by seconds; 1
    int (*open)(const char *path) = nullptr;    // open a file and start its output: non-zero on success
    int (*close)(const char *path) = nullptr;   // stop the output and release the file; 1
};

extern audio_engine audio_engines[2];
extern audio_engine *audio_engine_current;

// Fills both records, makes record `engine` current and starts it; the result of its init.
// An engine number other than 0 or 1 prints "audio_init(): Driver specified is not valid"
// and exits with -1.
int audio_init(int engine);
// Shuts the current engine down (warns when it reports a failure).
void audio_exit();
