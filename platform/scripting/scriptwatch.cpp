// The watch over script calls after a signal's request: a thread that sleeps on a semaphore
// until the request is raised, then ends a script that does not come back to the player.
#include "platform/scripting/scriptwatch.h"

#include "platform/system/signals.h"
#include "platform/system/terminal.h"
#include "platform/system/wake.h"

#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace scriptwatch {

namespace {

// What the foreground is doing, as the watch reads it: inside a script's own code (true) or
// in the player's; how deep script calls are nested; which script and function; and a count
// of the outermost calls that came back to the player, so the watch can tell a script that
// never returns (even one that keeps calling host functions) from one that comes and goes.
std::atomic<bool> scripting{false};
std::atomic<int> depth{0};
std::atomic<const char *> running_script{nullptr};
std::atomic<const char *> running_function{nullptr};
std::atomic<unsigned> returns{0};
std::atomic<int> patience_ms{1000};

sem_t requested;
std::once_flag started;

// Writes a text on standard output without the C library's stream (the foreground may hold
// its lock inside the script).
void say(const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) done += static_cast<size_t>(n);
    }
}

// The signal request's hook (in the signal handler): wakes the watch.
void on_request() { sem_post(&requested); }

// Waits for the request, then looks ten times a patience: a script call that has not come
// back to the player all that time, and is seen inside the script's own code, ends the process
// by the requested signal. Inside a host section the player sees the request itself (it is
// on its way out, or about to be), so the watch only looks again.
void watch() {
    while (sem_wait(&requested) != 0) {
    }
    const int sig = wake::requested_signal();
    unsigned seen = returns.load();
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, patience_ms.load() / 10)));
        const unsigned now_returns = returns.load();
        const auto now = std::chrono::steady_clock::now();
        if (depth.load() == 0 || now_returns != seen) {
            seen = now_returns;
            since = now;
            continue;
        }
        if (!scripting.load() || now - since < std::chrono::milliseconds(patience_ms.load())) continue;
        const char *script = running_script.load();
        const char *function = running_function.load();
        say(std::string("\n") + (script ? script : "a driver script") + ": the script did not return from " +
            (function ? function : "its function") + "\n");
        terminal::restore();
        signals::raise_default(sig);
        _exit(128 + sig);
    }
}

// Starts the watch's thread once, with the request's hook.
void start() {
    std::call_once(started, [] {
        sem_init(&requested, 0, 0);
        std::thread(watch).detach();
        wake::on_request(on_request);
        // A request raised before the watch was there.
        if (wake::requested_signal()) sem_post(&requested);
    });
}

}  // namespace

call::call(const char *script, const char *function)
    : outer_scripting_(scripting.load()), outer_script_(running_script.load()), outer_function_(running_function.load()) {
    start();
    running_script = script;
    running_function = function;
    ++depth;
    scripting = true;
}

// The outermost call's return is the script's coming back to the player.
call::~call() {
    scripting = outer_scripting_;
    running_script = outer_script_;
    running_function = outer_function_;
    if (--depth == 0) ++returns;
}

host::host() : outer_scripting_(scripting.load()) { scripting = false; }

host::~host() { scripting = outer_scripting_; }

void set_patience(int ms) { patience_ms = ms > 0 ? ms : 1; }

}  // namespace scriptwatch
