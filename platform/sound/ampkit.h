// The LibAMP kit: plays one MPEG file at a time into its own Allegro audio stream, decoded by
// libmpg123 (platform/sound/ampdecoder.h). The stream runs at the mixer's rate (the decoder
// resamples when the file's rate differs, since Allegro's mixer steps through a stream of
// another rate with too little precision), with the file's channel count; samples are queued
// as unsigned 16-bit values, interleaved left and right for stereo. The amp_* variables
// describe the loaded file and what is heard of it; they keep their values after a failed
// load. Foreground use only.
#pragma once

#include <cstdint>

// Sample frames per stream buffer (one refill of the stream).
constexpr int AMP_STREAM_BUFFER = 2048;
// Sample frames per scope block of the stream buffer.
constexpr int AMP_SCOPE_BLOCK = 1024;

extern int amp_samprat;        // sample rate of the file, Hz
extern int amp_bitrate;        // bit rate of its first frame, kbit/s
extern int amp_layer;          // MPEG audio layer, 1..3
extern int amp_mpg_ver;        // MPEG version, 1 or 2 (MPEG 2.5 reads as 2)
extern int amp_stereo;         // 1 for a stereo file, 0 for mono
extern int amp_pollsize;       // samples per MPEG frame of the file (1152 or 576)
extern int amp_play_time;      // whole seconds of the position now heard
extern uint16_t *amp_scope_left;  // the stream-buffer block of 1024 frames now heard; null
extern uint16_t *amp_scope_right; // while the stream shows no play position (same pointer)
extern int amp_scope_length;   // 1024 once a buffer was queued for the file, 0 before
extern int amp_reverse_phase;  // non-zero: every right-channel value is queued bit-inverted

// One-time set-up of the decoder; non-zero when it is ready.
int install_amp();
// Loads a file (releasing the one loaded before, with its stream) and starts its stream;
// `loop` non-zero plays it again from the start at its end. Non-zero on success; 0 when the
// file cannot be read, holds no MPEG audio or no stream can be made (nothing is loaded then).
int load_amp(const char *path, int loop);
// One decode step; never waits. 1 when a stream buffer was filled, 0 when none is free or
// while the end of the file is still being heard (silence is queued behind it), -1 once all
// of it was heard or while nothing is loaded. Updates the scope and play-time variables.
int poll_amp();
// Decode steps until none is possible: 0 when the stream has no free buffer, -1 at the end
// or while nothing is loaded.
int run_amp();
// Moves the decoding position by `frames` MPEG frames (negative: back; never before the
// first frame) and drops what was decoded ahead; amp_play_time is the new position at once.
// Nothing while nothing is loaded.
void seek_amp_rel(int frames);
// Stops the stream and releases the loaded file (the decoder stays made). The scope shows
// nothing afterwards; the stream values still describe the file.
void close_amp();
// Releases the loaded file, its stream and the decoder; install_amp is needed again.
void unload_amp();
// The MPEG frame the decoder reads next (0 while nothing is loaded); for tests.
long long amp_decoder_frame();
// The stream of the loaded file (null while none), for tests and the volume guard.
struct AUDIOSTREAM;
AUDIOSTREAM *amp_stream();
