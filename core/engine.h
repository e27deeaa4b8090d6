// The audio-engine layer: every MPEG playback goes through one `audio_engine` record.
// Two static records exist: index 0 is the LibAMP engine (libmpg123 behind it), index 1 the
// XAudio engine (libmad and soxr behind it). `audio_init` makes one of them current.
#pragma once

#include <cstdint>

struct audio_engine {
    int32_t id;                    // four characters, first in the most significant byte
    char description[256];         // "MP3 driver using LibAMP" / "MP3 driver using XAudio"
    int scope_length;              // entries readable through each scope pointer (1024 once decoded)
    uint16_t *scope_left;          // left scope samples, unsigned, 0x8000 silence; may be null
    uint16_t *scope_right;         // right scope samples, same form; may be null
    int frequency;                 // sample rate of the open file, Hz
    int bitrate;                   // bit rate of the open file, kbit/s
    int layer;                     // MPEG audio layer (2 or 3)
    int mpeg_version;              // MPEG version (1 or 2; 2.5 reads as 2)
    int stereo;                    // non-zero when the file is stereo
    int surround;                  // phase inversion of one channel when non-zero
    int elapsed_seconds;           // whole seconds played of the open file
    int (*init)();                 // start the decoder: non-zero on success
    int (*shutdown)();             // stop the decoder: non-zero on success
    int (*decode_frame)();         // 1 decoded, 0 no free output buffer, negative at the end
    int (*fill_buffer)();          // decode until full: 0 full, -1 at the end
    int (*fast_forward)(int seconds); // move forward by seconds; 1
    int (*rewind)(int seconds);    // move back by seconds; 1
    int (*open)(const char *path); // open a file and start its output: non-zero on success
    int (*close)(const char *path);// stop the output and release the file; 1
};

extern audio_engine audio_engines[2];
extern audio_engine *audio_engine_current;

// Fills both records, makes record `engine` current and starts it; the result of its init.
// An engine number other than 0 or 1 prints "audio_init(): Driver specified is not valid"
// and exits with -1.
int audio_init(int engine);
// Shuts the current engine down (warns when it reports a failure).
void audio_exit();
