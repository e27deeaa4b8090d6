// The wait of every loop that gives up the processor (the track loop's yield, the start-up
// file's loop, the options menu, the CD loop, a script's delay), and the signal request they
// all test.
//
// A wait blocks in poll() on four things: an eventfd that notify() writes (the background
// manager after a round in which a watched stream's playing half changed, so that a buffer is
// free to fill; timer callbacks that set a flag the loop acts on; other threads; signal
// handlers), standard input (a key typed in the terminal), the descriptors added with add_fd
// (a serial device) and a time-out at the earliest deadline that the loop or a subsystem gave. Nothing else of a loop changes: the steps of a
// pass run as before, and only the yield between passes waits for what the next pass acts on.
//
// Only the foreground thread waits, gives deadlines and adds sources. notify() and
// request_signal() may be called from any thread and from a signal handler.
#pragma once

#include <chrono>

struct AUDIOSTREAM;

namespace wake {

using clock = std::chrono::steady_clock;
using time_point = clock::time_point;
// "No deadline".
inline constexpr time_point never = time_point::max();

// What ended a wait (bits of the result of wait()).
enum : unsigned {
    WOKE_EVENT = 1,     // notify() was called since the last wait
    WOKE_INPUT = 2,     // standard input or a descriptor of add_fd has bytes (or has ended)
    WOKE_DEADLINE = 4,  // the earliest deadline has come
    WOKE_AT_ONCE = 8,   // skip_next() asked for no wait (or nothing was left to wait for)
};

// Creates the eventfd (close-on-exec, non-blocking). Idempotent. Call it early in main, before
// any thread or signal handler may notify; wait() also calls it.
void init();

// Waits until notify() was called, standard input has bytes, the earliest deadline has come
// (`until`, the one-shot deadlines given since the last wait, and every source's), or at most
// one second (a safety net: nothing the loops do waits longer than that for a timer). Leaves
// through the signal request's clean path (check_signal()) before and after waiting. Returns
// the WOKE_* bits. Returns at once, without blocking, after skip_next().
unsigned wait(time_point until = never);
// wait() with a deadline `ms` milliseconds from now.
unsigned wait_ms(int ms);
// Waits until descriptor `fd` has bytes (true) or `until` has come (false), leaving through
// the signal request's clean path meanwhile. For a read that must wait for a key (the
// console's getch). A notify() that comes meanwhile is kept for the loop: its next wait()
// returns at once.
bool wait_readable(int fd, time_point until = never);

// A deadline for the next wait only; the earliest of those given counts.
void deadline(time_point t);

// A standing deadline source, asked at every wait for its next deadline (`never` for none):
// for instance the joystick poll, the GUI's next frame or the LCD scroll. At most 16.
using source = time_point (*)();
void add_source(source s);
void remove_source(source s);

// A descriptor the waits also watch for bytes to read, such as a serial device a driver script
// opened: a byte that arrives ends the wait, so the pass that reads it comes at once. Bytes
// that stay unread from one wait to the next (nobody reads the device) do not end the next
// wait again until more come. At most 8; adding one twice keeps one.
void add_fd(int fd);
void remove_fd(int fd);

// The next wait returns at once (no blocking): the pass left work that the next pass does at
// once (a decode step filled a buffer and more may be free), or it has just slept through a
// paced visualisation frame and must not sleep again.
void skip_next();

// Wakes the foreground's wait, or makes its next wait return at once. Any thread; also from a
// signal handler (one write() to the eventfd).
void notify();

// Standard input in the wait: `fd_for_wait` gives the descriptor to watch (0) or -1 while
// nothing reads it (no terminal, the player stopped in the background, keys not read from
// it). Set by the terminal layer; null watches nothing.
void set_input(int (*fd_for_wait)());

// Watched streams. After every round of the background manager in which a watched stream's
// playing half changed (a half of its buffers came free to fill), `on_half` is called on the
// background thread (quick, no Allegro calls), or, without one, notify(). The audio-stream
// table (platform/sound/audiostream.h) watches every stream it starts, for the foreground; unwatch a
// stream before it is stopped. Any thread may watch and unwatch. At most 8.
void watch_stream(AUDIOSTREAM *stream, void (*on_half)(void *) = nullptr, void *arg = nullptr);
void unwatch_stream(AUDIOSTREAM *stream);
// Called by the background manager after each round, under its interrupt lock: compares the
// watched streams' halves with those seen last.
void check_streams();

// The signal request. SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1 and SIGALRM only raise it
// (platform/system/signals.h); every loop that waits or plays sees it through wait() or
// check_signal() and leaves through one clean path: std::exit, so that every exit handler runs
// (Allegro's stops the sound and closes the window, vorn_restore_cursor gives the terminal
// back, the CD mode's stops the drive), and the last of them flushes the output and ends the
// process by the same signal, so that the shell sees it.
//
// Raises the request for signal `sig` (the first one raised counts) and notifies.
// Async-signal-safe.
void request_signal(int sig);
// The requested signal; 0 while none.
int requested_signal();
// A function request_signal() calls (in the signal handler, so it must be async-signal-safe)
// after raising the request: for a part of the player that must act on a request although
// the foreground cannot (platform/scripting/scriptwatch.h). Null calls nothing.
void on_request(void (*hook)());
// When a signal was requested: leaves through the clean path (never returns). Loops that do
// not wait on a pass (`yield_cpu` off) call this once per pass.
void check_signal();
// Registers the exit handler that ends the process by the requested signal. Call it once,
// before any other exit handler is registered (before allegro_init), so that it runs last.
void install_exit_by_signal();

// The steady clock in milliseconds (the clock of every deadline).
long long now_ms();

// Counts since program start, for benchmarks and tests: waits that blocked, and notifies.
long long waits_blocked();
long long notifies();

}  // namespace wake
