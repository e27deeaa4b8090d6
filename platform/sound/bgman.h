// The player's background manager for Allegro: it runs the callbacks Allegro registers for its
// background work (the X input handler, the ALSA driver's mixing) on one thread, as Allegro's
// own pthreads manager does, but on absolute deadlines at a sane rate instead of every
// millisecond, and wakes the foreground's wait (platform/system/wake.h) after a round in which a
// watched stream's buffer half came free.
//
// The period is 40 ms while no window is open and 10 ms while one is, and never more than half
// of one sound fragment (a round mixes and writes at most one fragment). A sound device that
// takes every write at once (ALSA's file and null devices, as the tests' capture uses) is
// paced by the rounds themselves: they come once a fragment, so it is fed at real time.
//
// While no window is open the X input handler runs only when the X connection has something
// to read (an event, or the server going away) or Xlib's queue holds events; otherwise a round
// only flushes Xlib's output, so text mode makes no X round trip at all. While the sound driver
// mixes on a thread of its own (the PulseAudio driver, platform/sound/pulsedigi.h), nothing
// but X input is registered and no window is open, the manager has no timed rounds: it sleeps
// in poll() on the X connection (a second at most) and is woken by the foreground, which
// flushes Xlib's output before every wait and wakes the manager when Xlib has queued events
// the connection no longer shows. With a window the rounds stay timed and run the X input
// handler each time: the window's clicks reach the player only through it.
//
// It is put in place through Allegro's Unix background-manager interface (the `bg_manager`
// record of allegro/platform/aintunix.h) before allegro_init, which then starts it.
#pragma once

namespace bgman {

// Puts the player's manager in place of Allegro's pthreads manager. Call before allegro_init.
void install();
// Reads the fragment size of the installed sound driver (after install_sound), which bounds
// the period.
void sound_installed();
// Whether a window is open: the rounds come every 10 ms while one is.
void set_window(bool open);
// Allegro's set_gfx_mode with the X input handling in place for a window: turned on before
// the mode is set, off again after the text mode (GFX_TEXT) or a failed set. Use it for every
// mode change (the visualisation, the GUI).
int set_gfx_mode(int card, int w, int h, int v_w, int v_h);

// A round of the sound driver's own thread: takes the interrupt lock as a round does (waiting
// while interrupts are disabled), so the mixer and the watched streams are never touched by
// two rounds at once. Pair with unlock_round().
void lock_round();
void unlock_round();

// The current period in microseconds.
int period_us();
// Rounds run since program start, and how many of them ran the X input handler.
long long rounds();
long long x_rounds();

}  // namespace bgman
