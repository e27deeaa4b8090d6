// Terminal mode for play: raw standard input and the application keypad, given back at every
// exit and while the player is stopped; the width and the kind of the terminal.
#include "platform/system/terminal.h"

#include "platform/system/wake.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace terminal {
namespace {

termios saved_mode;
std::atomic<bool> mode_saved{false};   // saved_mode holds the terminal's own mode
std::atomic<bool> mode_raw{false};     // raw mode is set now
std::atomic<bool> keypad_sent{false};
std::atomic<bool> cursor_hidden{false};
std::atomic<bool> initialised{false};
std::atomic<bool> foreground{true};
std::atomic<bool> redraw{false};
std::atomic<bool> size_changed{true};
std::atomic<int> width{0};
std::atomic<int> escapes_override{-1};
std::atomic<bool> lost{false};  // standard input hung up or ended

// Writes a text to standard output without stdio (usable from a signal handler).
void put(const char *s) {
    ssize_t n = ::write(STDOUT_FILENO, s, std::strlen(s));
    (void)n;
}

// True when the player's process group owns the terminal on standard input (always true
// when standard input is no terminal: reading it then stops nobody).
bool in_foreground() {
    if (!stdin_is_tty()) return true;
    const pid_t owner = ::tcgetpgrp(STDIN_FILENO);
    return owner < 0 || owner == ::getpgrp();
}

// Sets the raw mode from the saved mode: no line editing, no echo, no flow control, reads
// that never wait. Ctrl+C and Ctrl+Z still reach the player as signals.
void set_raw() {
    if (!mode_saved) return;
    termios raw = saved_mode;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_iflag &= ~(IXON | ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) mode_raw = true;
}

// Raw mode, keypad and hidden cursor, for a player in the foreground.
void enter_play_mode() {
    set_raw();
    if (escapes() && !keypad_sent.exchange(true)) put("\033=");
    if (escapes() && cursor_hidden) put("\033[?25l");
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

bool escapes() {
    static const bool ok = [] {
        if (!stdout_is_tty()) return false;
        const char *t = std::getenv("TERM");
        return t && *t && std::strcmp(t, "dumb") != 0;
    }();
    const int forced = escapes_override.load();
    return forced >= 0 ? forced != 0 : ok;
}

void set_escapes(int on) { escapes_override = on < 0 ? -1 : on != 0; }

// open() takes the lowest free descriptor, so each closed one of 0, 1, 2 is filled in turn.
void open_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
}

void init() {
    if (initialised.exchange(true)) return;
    (void)escapes();
    if (stdin_is_tty() && ::tcgetattr(STDIN_FILENO, &saved_mode) == 0) mode_saved = true;
    foreground = in_foreground();
    // A player started in the background plays without keys until it is brought forward.
    if (foreground) enter_play_mode();
    std::atexit(at_exit);
    wake::set_input(input_fd_for_wait);
}

void exit_at_once(const char *line, int code) {
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    restore();
    ssize_t n = ::write(STDOUT_FILENO, line, std::strlen(line));
    (void)n;
    _exit(code);
}

void restore() {
    if (mode_raw.exchange(false)) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
    if (keypad_sent.exchange(false)) put("\033>");
    if (escapes()) put("\033[?25h");
}

void suspend() {
    const int saved_errno = errno;
    restore();
    errno = saved_errno;
}

void resume() {
    const int saved_errno = errno;
    if (initialised) {
        foreground = in_foreground();
        if (foreground) enter_play_mode();
    }
    redraw = true;
    size_changed = true;
    errno = saved_errno;
}

void note_resize() {
    size_changed = true;
    redraw = true;
}

bool take_redraw() { return redraw.exchange(false); }

int columns() {
    if (size_changed.exchange(false)) {
        winsize ws{};
        const bool known = stdout_is_tty() && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0;
        width = known ? ws.ws_col : 0;
    }
    return width;
}

void set_cursor_hidden(bool hidden) { cursor_hidden = hidden; }

// A poll before the read: the read never waits, whatever mode the terminal was left in by
// another program while the player was stopped.
// A hang-up, or a read of nothing although the poll said there was something (the end of the
// input), means that no key will come again.
int read_input(unsigned char *buf, int n) {
    if (input_fd_for_wait() < 0) return 0;
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&pfd, 1, 0) <= 0) return 0;
    if (!(pfd.revents & POLLIN)) {
        if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) input_lost();
        return 0;
    }
    ssize_t got = ::read(STDIN_FILENO, buf, static_cast<size_t>(n));
    if (got == 0 || (got < 0 && errno == EIO)) input_lost();
    return got > 0 ? static_cast<int>(got) : 0;
}

void input_lost() { lost = true; }

// A player playing on in the background (after bg) is brought forward by fg without a
// SIGCONT, so while it is in the background each call asks the terminal again; once the
// player owns it, raw mode and the keypad are set and the status line is written again.
int input_fd_for_wait() {
    if (!initialised || !stdin_is_tty() || lost) return -1;
    if (!foreground && in_foreground()) {
        foreground = true;
        enter_play_mode();
        redraw = true;
    }
    return foreground ? STDIN_FILENO : -1;
}

}  // namespace terminal
