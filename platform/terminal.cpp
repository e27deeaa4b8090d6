// Terminal mode for play: raw, non-blocking standard input and the application keypad, and
// their restoration at every exit, fatal ones and signals included.
#include "platform/terminal.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace terminal {
namespace {

termios saved_mode;
std::atomic<bool> mode_saved{false};
std::atomic<bool> keypad_sent{false};
bool initialised = false;
int saved_flags = -1;

// Writes a text to standard output without stdio (usable from a signal handler).
void put(const char *s) {
    ssize_t n = ::write(STDOUT_FILENO, s, std::strlen(s));
    (void)n;
}

struct old_handler {
    int sig;
    struct sigaction act;
};
old_handler old_handlers[] = {{SIGINT, {}}, {SIGTERM, {}}, {SIGHUP, {}},
                              {SIGQUIT, {}}, {SIGSEGV, {}}, {SIGABRT, {}}};

// Restores the terminal, then hands the signal on to whoever had it before (Allegro's own
// handler shuts the library down and re-raises).
void on_signal(int sig) {
    restore();
    for (auto &h : old_handlers) {
        if (h.sig != sig) continue;
        sigaction(sig, &h.act, nullptr);
        break;
    }
    raise(sig);
}

void at_exit() { restore(); }

}  // namespace

// Whether the standard streams are terminals is asked once: the answer does not change
// while the player runs, and the key reader asks on every pass.
bool stdout_is_tty() {
    static const bool tty = ::isatty(STDOUT_FILENO) == 1;
    return tty;
}
bool stdin_is_tty() {
    static const bool tty = ::isatty(STDIN_FILENO) == 1;
    return tty;
}

void init() {
    if (initialised) return;
    initialised = true;
    if (stdin_is_tty() && tcgetattr(STDIN_FILENO, &saved_mode) == 0) {
        termios raw = saved_mode;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_iflag &= ~(IXON | ICRNL);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        mode_saved = true;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    saved_flags = fcntl(STDIN_FILENO, F_GETFL);
    if (saved_flags >= 0 && stdin_is_tty()) fcntl(STDIN_FILENO, F_SETFL, saved_flags | O_NONBLOCK);
    if (stdout_is_tty()) {
        put("\033=");
        keypad_sent = true;
    }
    std::atexit(at_exit);
    for (auto &h : old_handlers) {
        struct sigaction act{};
        act.sa_handler = on_signal;
        sigemptyset(&act.sa_mask);
        sigaction(h.sig, &act, &h.act);
    }
}

void restore() {
    if (mode_saved.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
    if (saved_flags >= 0 && stdin_is_tty()) fcntl(STDIN_FILENO, F_SETFL, saved_flags);
    if (keypad_sent.exchange(false)) put("\033>");
    if (stdout_is_tty()) put("\033[?25h");
}

int read_input(unsigned char *buf, int n) {
    if (!initialised || !stdin_is_tty()) return 0;
    ssize_t got = ::read(STDIN_FILENO, buf, static_cast<size_t>(n));
    return got > 0 ? static_cast<int>(got) : 0;
}

}  // namespace terminal
