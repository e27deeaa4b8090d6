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

// What the foreground is doing, as the watch reads it: inside a script (true) or in the
// player's own code; which script and function; and a count of every change, so the watch
// can tell a script that stays inside from one that comes and goes.
std::atomic<bool> scripting{false};
std::atomic<const char *> running_script{nullptr};
std::atomic<const char *> running_function{nullptr};
std::atomic<unsigned> changes{0};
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

// Waits for the request, then looks ten times a patience: a script call that has stayed inside
// the script all that time ends the process by the requested signal.
void watch() {
    while (sem_wait(&requested) != 0) {
    }
    const int sig = wake::requested_signal();
    unsigned seen = changes.load();
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, patience_ms.load() / 10)));
        const unsigned now_changes = changes.load();
        const auto now = std::chrono::steady_clock::now();
        if (!scripting.load() || now_changes != seen) {
            seen = now_changes;
            since = now;
            continue;
        }
        if (now - since < std::chrono::milliseconds(patience_ms.load())) continue;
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
    scripting = true;
    ++changes;
}

call::~call() {
    scripting = outer_scripting_;
    running_script = outer_script_;
    running_function = outer_function_;
    ++changes;
}

host::host() : outer_scripting_(scripting.load()) {
    scripting = false;
    ++changes;
}

host::~host() {
    scripting = outer_scripting_;
    ++changes;
}

void set_patience(int ms) { patience_ms = ms > 0 ? ms : 1; }

}  // namespace scriptwatch
