// The player's digital sound driver for a PulseAudio server (PipeWire's PulseAudio server
// counts as one), registered with Allegro beside its own ALSA driver.
//
// It keeps Allegro's software mixer (its voices, streams and volumes work as with ALSA) and
// feeds one PulseAudio playback stream through libpulse's asynchronous API on a threaded main
// loop: when the server asks for data, the mixer writes fragments of FRAGMENT_FRAMES straight
// into the server's block, each under the background manager's interrupt lock, and after each
// fragment the watched streams are checked, so that the foreground's wait wakes as soon as a
// stream half came free. No timer is involved: the server's requests pace the mixing.
//
// The server is asked for 300 ms of buffer, topped up in requests of at least 100 ms (a target
// of at most twice the request size would make the server ask its sink for no latency at all,
// and a null sink would wake thousands of times a second). The stream starts corked and is
// filled and started once the first voice's stream holds data in all of its buffers (or a
// quarter of a second after that voice started), so the first sound is not queued behind
// 300 ms of silence, and the first request, which mixes the server's whole buffer at once,
// never mixes a stream buffer before it was filled.
//
// A server that goes away during play ends the player with one line and exit code 255.
#pragma once

struct AUDIOSTREAM;

namespace pulsedigi {

// Allegro's id of the driver: `[sound] digi_card = PULS` names it.
int driver_id();

// Frames a stream half holds with this driver (what its buffer_size method tells Allegro's
// audio streams): more than one server request mixes, so that no request crosses two halves.
constexpr int HALF_FRAMES = 8192;
// Frames the mixer makes at a time (one fragment); the wait is woken after each.
constexpr int FRAGMENT_FRAMES = 1024;
// The server's buffer and the least it asks for at a time, in microseconds.
constexpr int TARGET_US = 300000;
constexpr int REQUEST_US = 100000;

// Registers the driver with Allegro's autodetection, ahead of the ALSA driver. Call it after
// allegro_init and before install_sound.
void register_driver();

// Whether the installed digital driver is this one.
bool installed();

// A buffer of `stream` was filled and handed back (the audio-stream table calls this): until
// the server's stream has started, it counts towards its start.
void buffer_filled(const AUDIOSTREAM *stream);

// The message printed when the server goes away during play.
extern const char lost_message[];

}  // namespace pulsedigi
