// The background manager: Allegro's registered callbacks, run on one thread under the same
// interrupt lock as Allegro's own manager, at a period that fits what they do.
#include "platform/sound/bgman.h"

#include "platform/sound/pulsedigi.h"
#include "platform/system/wake.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <atomic>
#include <cstring>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace bgman {
namespace {

constexpr int MAX_FUNCS = 16;
constexpr int TEXT_PERIOD_MS = 40;
constexpr int WINDOW_PERIOD_MS = 10;
// The longest sleep of a manager that waits for X alone (a safety net: the X connection and
// the foreground wake it).
constexpr int IDLE_MS = 1000;

// The interrupt lock. It is recursive, because a callback may register, unregister or disable
// and enable interrupts from inside a round. A round holds it while it runs the callbacks;
// disable_interrupts() holds the rounds off until the matching enable_interrupts().
pthread_mutex_t lock;
pthread_cond_t changed;  // cli_count reached 0, or the thread must end
bool lock_made = false;

bg_func funcs[MAX_FUNCS];
int max_func = 0;
std::atomic<int> cli_count{0};
bool quit = false;
bool running = false;
pthread_t thread;

// The X input handler: the first function registered after init (Allegro's X system driver
// registers it right after starting the manager, before any other driver is installed).
bg_func x_input = nullptr;
bool awaiting_x = false;

std::atomic<bool> window_open{false};
std::atomic<int> fragment_us{0};  // one sound fragment in microseconds; 0 while unknown
std::atomic<bool> unpaced{false};  // the sound device takes every write at once
std::atomic<long long> round_count{0};
std::atomic<long long> x_round_count{0};
// The sound driver mixes on its own thread (the PulseAudio driver): no round is needed but for X.
std::atomic<bool> sound_on_own_thread{false};
int poke_fd = -1;  // an eventfd that wakes a manager asleep in poll()

// Adds `us` microseconds to a CLOCK_MONOTONIC time.
timespec add_us(timespec t, int us) {
    t.tv_nsec += static_cast<long>(us) * 1000L;
    t.tv_sec += t.tv_nsec / 1000000000L;
    t.tv_nsec %= 1000000000L;
    return t;
}

// True when a is before b.
bool before(const timespec &a, const timespec &b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// True when the X connection has bytes to read or has closed (checked without any X call).
bool x_has_input() {
    if (!_xwin.display) return false;
    pollfd pfd{ConnectionNumber(_xwin.display), POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && pfd.revents != 0;
}

// Allegro's XLOCK and XUNLOCK, written out: the macros step a volatile count with ++ and --,
// which C++20 deprecates (and clang reports inside the macros).
void x_lock() {
    if (_xwin.mutex) _unix_lock_mutex(_xwin.mutex);
    _xwin.lock_count = _xwin.lock_count + 1;
}
void x_unlock() {
    if (_xwin.mutex) _unix_unlock_mutex(_xwin.mutex);
    _xwin.lock_count = _xwin.lock_count - 1;
}

// Sends what Xlib holds for the server and tells whether events wait in Xlib's queue (read
// there by another thread's X call, so the connection no longer shows them).
bool x_flush_and_queued() {
    if (!_xwin.display) return false;
    x_lock();
    XFlush(_xwin.display);
    const bool queued = XEventsQueued(_xwin.display, QueuedAlready) > 0;
    x_unlock();
    return queued;
}

// Wakes the manager from its poll().
void poke() {
    if (poke_fd < 0) return;
    const uint64_t one = 1;
    ssize_t n = ::write(poke_fd, &one, sizeof one);
    (void)n;
}

// One round: every registered function. The X input handler runs every round while a window
// is open (its clicks were lost otherwise: they reach the player only through the handler's
// own round of the connection); without a window only when the connection or Xlib's queue
// has something for it, else Xlib's output is flushed, with no round trip. Then the watched
// streams.
void run_round() {
    for (int n = 0; n < max_func; ++n) {
        const bg_func f = funcs[n];  // read again each time: a callback may unregister another
        if (!f) continue;
        if (f == x_input) {
            if (!window_open.load() && !x_flush_and_queued() && !x_has_input()) continue;
            x_round_count.fetch_add(1, std::memory_order_relaxed);
        }
        f(1);
    }
    wake::check_streams();
    round_count.fetch_add(1, std::memory_order_relaxed);
}

// Whether the rounds serve X alone and no window needs them timed: the sound mixes on its own
// thread and nothing but the X input handler is registered.
bool x_alone() {
    if (!sound_on_own_thread.load() || window_open.load()) return false;
    for (int n = 0; n < max_func; ++n)
        if (funcs[n] && funcs[n] != x_input) return false;
    return true;
}

// Sleeps, the lock released, until the X connection has bytes, poke() or the idle time-out.
void sleep_for_x() {
    pollfd pfd[2];
    nfds_t n = 0;
    pfd[n++] = pollfd{poke_fd, POLLIN, 0};
    if (x_input && _xwin.display) pfd[n++] = pollfd{ConnectionNumber(_xwin.display), POLLIN, 0};
    pthread_mutex_unlock(&lock);
    ::poll(pfd, n, IDLE_MS);
    uint64_t count;
    while (::read(poke_fd, &count, sizeof count) > 0) {
    }
    pthread_mutex_lock(&lock);
}

// The thread: sleeps to an absolute deadline, waits while interrupts are disabled, runs a
// round. A round more than a period late is not made up for: the deadlines start again from
// now. Signals go to the other threads.
void *thread_main(void *) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    pthread_mutex_lock(&lock);
    while (!quit) {
        if (x_alone()) {
            sleep_for_x();
            clock_gettime(CLOCK_MONOTONIC, &next);
        } else {
            const int period = period_us();
            next = add_us(next, period);
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (before(add_us(next, period), now)) next = now;
            while (!quit) {
                const int r = pthread_cond_timedwait(&changed, &lock, &next);
                if (r == ETIMEDOUT) break;
            }
        }
        while (!quit && cli_count.load() > 0) pthread_cond_wait(&changed, &lock);
        if (quit) break;
        run_round();
    }
    pthread_mutex_unlock(&lock);
    return nullptr;
}

void disable_interrupts() {
    pthread_mutex_lock(&lock);
    cli_count.fetch_add(1);
    pthread_mutex_unlock(&lock);
}

void enable_interrupts() {
    pthread_mutex_lock(&lock);
    if (cli_count.fetch_sub(1) == 1) pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
}

int interrupts_disabled() { return cli_count.load(); }

// Makes the lock and the condition (the condition on the monotonic clock) once.
void make_lock() {
    if (lock_made) return;
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&lock, &ma);
    pthread_mutexattr_destroy(&ma);
    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    pthread_cond_init(&changed, &ca);
    pthread_condattr_destroy(&ca);
    poke_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    lock_made = true;
}

int init() {
    make_lock();
    for (bg_func &f : funcs) f = nullptr;
    max_func = 0;
    cli_count = 0;
    quit = false;
    x_input = nullptr;
    awaiting_x = true;
    if (pthread_create(&thread, nullptr, thread_main, nullptr) != 0) return -1;
    running = true;
    return 0;
}

void exit() {
    if (!running) return;
    if (pthread_equal(pthread_self(), thread)) return;  // never joined from inside a round
    pthread_mutex_lock(&lock);
    quit = true;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    poke();
    pthread_join(thread, nullptr);
    running = false;
}

int register_func(bg_func f) {
    pthread_mutex_lock(&lock);
    int i = 0;
    while (i < MAX_FUNCS && funcs[i]) ++i;
    int result = -1;
    if (i < MAX_FUNCS) {
        funcs[i] = f;
        if (i == max_func) ++max_func;
        if (awaiting_x) {
            x_input = f;
            awaiting_x = false;
        }
        result = 0;
    }
    pthread_mutex_unlock(&lock);
    poke();  // a manager asleep for X alone has timed rounds to run now
    return result;
}

int unregister_func(bg_func f) {
    pthread_mutex_lock(&lock);
    int i = 0;
    while (i < max_func && funcs[i] != f) ++i;
    int result = -1;
    if (i < max_func) {
        funcs[i] = nullptr;
        while (max_func > 0 && !funcs[max_func - 1]) --max_func;
        if (f == x_input) x_input = nullptr;
        result = 0;
    }
    pthread_mutex_unlock(&lock);
    return result;
}

}  // namespace

// The record Allegro's X system driver takes (_unix_bg_man = &_bg_man_pthreads) gets the
// player's functions before the library starts.
void install() {
    make_lock();
    _bg_man_pthreads.multi_threaded = TRUE;
    _bg_man_pthreads.init = init;
    _bg_man_pthreads.exit = exit;
    _bg_man_pthreads.register_func = register_func;
    _bg_man_pthreads.unregister_func = unregister_func;
    _bg_man_pthreads.enable_interrupts = enable_interrupts;
    _bg_man_pthreads.disable_interrupts = disable_interrupts;
    _bg_man_pthreads.interrupts_disabled = interrupts_disabled;
}

// Asked by the foreground at every wait, before it blocks: Xlib's output goes out (what the
// pass drew is shown), and a manager asleep in poll() is woken when Xlib's queue holds events
// that the connection no longer shows (read there by the foreground's own X calls). Gives no
// deadline.
static wake::time_point before_wait() {
    if (x_flush_and_queued()) poke();
    return wake::never;
}

// One fragment of the sound driver in microseconds, and whether the device
// keeps time of its own: ALSA's file and null devices take every write at once, so nothing but
// the rounds paces what they are sent.
void sound_installed() {
    sound_on_own_thread = pulsedigi::installed();
    static bool hooked = false;
    if (!hooked) wake::add_source(before_wait);
    hooked = true;
    poke();  // a manager asleep in its timed wait looks again
    const int frames = digi_driver && digi_driver->buffer_size ? digi_driver->buffer_size() : 0;
    const int rate = get_mixer_frequency();
    fragment_us = frames > 0 && rate > 0 ? static_cast<int>(1000000LL * frames / rate) : 0;
    const char *device = get_config_string("sound", "alsa_device", "default");
    unpaced = !sound_on_own_thread.load() && device && (std::strncmp(device, "file", 4) == 0 || std::strncmp(device, "null", 4) == 0);
}

void set_window(bool open) {
    window_open = open;
    poke();
}

int set_gfx_mode(int card, int w, int h, int v_w, int v_h) {
    if (card != GFX_TEXT) set_window(true);
    const int r = ::set_gfx_mode(card, w, h, v_w, v_h);
    if (card == GFX_TEXT || r != 0) set_window(false);
    return r;
}

// The mode's period in microseconds, at most half a fragment, so that a round always comes before the
// device has room for two (at least 1 ms). A device without a clock of its own is paced by
// the rounds: one fragment each, so the rounds come once a fragment.
int period_us() {
    const int fragment = fragment_us.load();
    if (unpaced.load() && fragment > 0) return fragment;
    int p = (window_open.load() ? WINDOW_PERIOD_MS : TEXT_PERIOD_MS) * 1000;
    const int half_fragment = fragment / 2;
    if (half_fragment > 0 && half_fragment < p) p = half_fragment;
    return p < 1000 ? 1000 : p;
}

void lock_round() {
    pthread_mutex_lock(&lock);
    while (cli_count.load() > 0) pthread_cond_wait(&changed, &lock);
}

void unlock_round() { pthread_mutex_unlock(&lock); }

long long rounds() { return round_count.load(); }
long long x_rounds() { return x_round_count.load(); }

}  // namespace bgman
