// The loops' wait: poll() on an eventfd, standard input and the earliest deadline; the
// streams whose free buffers wake it; and the signal request with its one way out.
#include "platform/system/wake.h"

#include "platform/system/signals.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace wake {
namespace {

// The eventfd that notify() writes; -1 until init().
std::atomic<int> event_fd{-1};
std::atomic<long long> notify_count{0};
long long blocked_count = 0;

// Foreground-only state of the waits.
time_point one_shot = never;
bool skip = false;
constexpr int MAX_SOURCES = 16;
source sources[MAX_SOURCES] = {};
int (*input_fd)() = nullptr;
// The input descriptor reported a hang-up or an error: it would wake every wait at once, so
// it is not waited on any more.
bool input_hung = false;
// Bytes that were waiting on the input when it last woke a wait; -1 when none. Input that is
// still there unchanged at the next wait has found no reader (an input script that took the
// keyboard and reads none): waiting on it would not wait, so the wait watches the input again
// only once more has come.
int unread_at_wake = -1;

// The descriptors of add_fd, each with the bytes that waited on it when it last woke a wait
// (-1: none), which keep it out of the next wait while they stay unread.
struct fd_watch {
    int fd = -1;
    int unread_at_wake = -1;
};
constexpr int MAX_FDS = 8;
fd_watch fd_watches[MAX_FDS];

// The bytes waiting on `fd`; 0 when none or unknown.
int bytes_waiting(int fd) {
    int waiting = 0;
    return ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0 ? waiting : 0;
}

// The safety net: no wait blocks longer than this.
constexpr auto longest_wait = std::chrono::seconds(1);

// A watched stream and the half it was last seen playing.
struct stream_watch {
    AUDIOSTREAM *stream;
    void (*on_half)(void *);
    void *arg;
    int half;
};
constexpr int MAX_STREAMS = 8;
stream_watch watches[MAX_STREAMS] = {};
// Held by whoever changes the watches (the foreground, or a thread of its own such as the CD
// drive's); the background rounds read them while interrupts are enabled, and the writers
// change them only with interrupts disabled.
std::mutex watch_lock;

std::atomic<int> requested{0};
// Called by request_signal() after raising the request (on_request).
std::atomic<void (*)()> request_hook{nullptr};

// The half of its sample a stream's voice now plays (0 or 1); -1 when it does not play.
int playing_half(const AUDIOSTREAM *s) {
    const int pos = voice_get_position(s->voice);
    if (pos < 0) return -1;
    return pos >= s->len * s->bufcount ? 1 : 0;
}

// Empties the eventfd: one read takes the whole count.
void drain() {
    const int fd = event_fd.load();
    if (fd < 0) return;
    uint64_t v;
    ssize_t n = ::read(fd, &v, sizeof v);
    (void)n;
}

// The time from `from` to `to` (later) as ppoll's timeout.
timespec span(time_point from, time_point to) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
    return timespec{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
}

// The last exit handler: ends the process by the requested signal, after what was printed is
// flushed (the other handlers have run already).
void exit_by_signal() {
    const int sig = requested.load();
    if (sig == 0) return;
    std::fflush(nullptr);
    signals::raise_default(sig);
    _exit(128 + sig);
}

}  // namespace

void init() {
    if (event_fd.load() >= 0) return;
    int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    int expected = -1;
    if (fd >= 0 && !event_fd.compare_exchange_strong(expected, fd)) ::close(fd);
}

// Counts and writes the eventfd; write() is async-signal-safe, and errno is kept for the
// code a signal handler interrupted.
void notify() {
    notify_count.fetch_add(1, std::memory_order_relaxed);
    const int fd = event_fd.load();
    if (fd < 0) return;
    const int saved = errno;
    const uint64_t one = 1;
    ssize_t n = ::write(fd, &one, sizeof one);
    (void)n;
    errno = saved;
}

void deadline(time_point t) {
    if (t < one_shot) one_shot = t;
}

void add_source(source s) {
    for (source &slot : sources)
        if (slot == s) return;
    for (source &slot : sources) {
        if (!slot) {
            slot = s;
            return;
        }
    }
}

void remove_source(source s) {
    for (source &slot : sources)
        if (slot == s) slot = nullptr;
}

void add_fd(int fd) {
    if (fd < 0) return;
    for (fd_watch &w : fd_watches)
        if (w.fd == fd) return;
    for (fd_watch &w : fd_watches) {
        if (w.fd < 0) {
            w = fd_watch{fd, -1};
            return;
        }
    }
}

void remove_fd(int fd) {
    for (fd_watch &w : fd_watches)
        if (w.fd == fd) w = fd_watch{};
}

void skip_next() { skip = true; }

void set_input(int (*fd_for_wait)()) { input_fd = fd_for_wait; }

// The earliest deadline, the poll over the eventfd and standard input, and the drain of
// what woke it. A wait interrupted by a signal returns, so the request is seen at once.
unsigned wait(time_point until) {
    check_signal();
    if (skip) {
        skip = false;
        return WOKE_AT_ONCE;
    }
    init();
    time_point due = until < one_shot ? until : one_shot;
    one_shot = never;
    for (source s : sources) {
        if (!s) continue;
        const time_point t = s();
        if (t < due) due = t;
    }
    const time_point now = clock::now();
    if (due > now + longest_wait) due = now + longest_wait;

    pollfd fds[2 + MAX_FDS];
    fd_watch *watched[2 + MAX_FDS] = {};
    int nfds = 0;
    const int efd = event_fd.load();
    if (efd >= 0) fds[nfds++] = pollfd{efd, POLLIN, 0};
    int in = input_fd && !input_hung ? input_fd() : -1;
    if (in >= 0 && unread_at_wake >= 0) {
        int waiting = 0;
        if (::ioctl(in, FIONREAD, &waiting) == 0 && waiting > 0 && waiting == unread_at_wake) in = -1;
    }
    unread_at_wake = -1;
    if (in >= 0) fds[nfds++] = pollfd{in, POLLIN, 0};
    for (fd_watch &w : fd_watches) {
        if (w.fd < 0) continue;
        const int stale = w.unread_at_wake;
        w.unread_at_wake = -1;
        if (stale > 0 && bytes_waiting(w.fd) == stale) continue;
        watched[nfds] = &w;
        fds[nfds++] = pollfd{w.fd, POLLIN, 0};
    }

    unsigned woke = 0;
    if (due <= now) {
        if (efd >= 0) drain();
        check_signal();
        return WOKE_DEADLINE;
    }
    const timespec ts = span(now, due);
    ++blocked_count;
    const int r = ::ppoll(fds, static_cast<nfds_t>(nfds), &ts, nullptr);
    if (r == 0) woke |= WOKE_DEADLINE;
    for (int i = 0; r > 0 && i < nfds; ++i) {
        if (!fds[i].revents) continue;
        if (fd_watch *w = watched[i]) {
            woke |= WOKE_INPUT;
            // A device that hung up or failed would wake every wait: it is left out until
            // its owner removes it.
            w->unread_at_wake = fds[i].revents & POLLIN ? bytes_waiting(w->fd) : -1;
            if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) w->fd = -1;
            continue;
        }
        woke |= fds[i].fd == efd ? WOKE_EVENT : WOKE_INPUT;
        if (fds[i].fd == in && (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL))) input_hung = true;
    }
    if ((woke & WOKE_INPUT) && in >= 0) {
        int waiting = 0;
        if (::ioctl(in, FIONREAD, &waiting) == 0 && waiting > 0) unread_at_wake = waiting;
    }
    if (woke & WOKE_EVENT) drain();
    check_signal();
    return woke;
}

bool wait_readable(int fd, time_point until) {
    init();
    for (;;) {
        check_signal();
        const time_point now = clock::now();
        if (until <= now) return false;
        time_point due = until < now + longest_wait ? until : now + longest_wait;
        const timespec ts = span(now, due);
        pollfd fds[2] = {{fd, POLLIN, 0}, {event_fd.load(), POLLIN, 0}};
        const int r = ::ppoll(fds, fds[1].fd >= 0 ? 2 : 1, &ts, nullptr);
        if (r > 0 && fds[1].fd >= 0 && fds[1].revents) {
            drain();
            skip = true;
        }
        if (r > 0 && fds[0].revents) return true;
    }
}

unsigned wait_ms(int ms) { return wait(clock::now() + std::chrono::milliseconds(ms)); }

void watch_stream(AUDIOSTREAM *stream, void (*on_half)(void *), void *arg) {
    if (!stream) return;
    std::lock_guard<std::mutex> guard(watch_lock);
    const bool locked = _unix_bg_man != nullptr;
    if (locked) _unix_bg_man->disable_interrupts();
    stream_watch *free_slot = nullptr;
    for (stream_watch &w : watches) {
        if (w.stream == stream) free_slot = &w;
        if (!w.stream && !free_slot) free_slot = &w;
    }
    if (free_slot) *free_slot = stream_watch{stream, on_half, arg, playing_half(stream)};
    if (locked) _unix_bg_man->enable_interrupts();
}

// Taken out under the interrupt lock, so that no round is reading the stream meanwhile.
void unwatch_stream(AUDIOSTREAM *stream) {
    if (!stream) return;
    std::lock_guard<std::mutex> guard(watch_lock);
    const bool locked = _unix_bg_man != nullptr;
    if (locked) _unix_bg_man->disable_interrupts();
    for (stream_watch &w : watches)
        if (w.stream == stream) w = stream_watch{};
    if (locked) _unix_bg_man->enable_interrupts();
}

void check_streams() {
    for (stream_watch &w : watches) {
        if (!w.stream) continue;
        const int half = playing_half(w.stream);
        if (half == w.half) continue;
        w.half = half;
        if (w.on_half)
            w.on_half(w.arg);
        else
            notify();
    }
}

void request_signal(int sig) {
    int none = 0;
    requested.compare_exchange_strong(none, sig);
    notify();
    if (void (*hook)() = request_hook.load()) hook();
}

void on_request(void (*hook)()) { request_hook = hook; }

int requested_signal() { return requested.load(); }

void check_signal() {
    const int sig = requested.load();
    if (sig != 0) std::exit(128 + sig);
}

void install_exit_by_signal() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(exit_by_signal);
}

long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(clock::now().time_since_epoch()).count();
}

long long waits_blocked() { return blocked_count; }
long long notifies() { return notify_count.load(); }

}  // namespace wake
