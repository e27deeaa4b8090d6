// Console key reads over the terminal (and, when asked, the player's window), as the BIOS
// gave them: one character per read, an extended key as 0 followed by its scan code on the
// next read, the keypad's keys as their characters. A lone ESC is told from an escape
// sequence by a short wait.
#include "platform/console/console.h"

#include "platform/system/terminal.h"
#include "platform/console/termkeys.h"
#include "platform/system/wake.h"

#include <allegro.h>
#include <chrono>
#include <csignal>
#include <deque>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace console {
namespace {

std::string pending;    // bytes read and not decoded yet
std::deque<int> ready;  // characters (and extended-key pairs) decoded, not yet taken
bool at_end = false;    // standard input has ended
bool from_window = false;  // keys typed in the player's window count too (take_window_keys)

// Reads what standard input holds, waiting up to `timeout_ms` (-1: no limit, but a signal
// request still ends the wait) for the first byte. False when nothing came.
bool read_some(int timeout_ms) {
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    if (timeout_ms < 0) {
        if (!wake::wait_readable(STDIN_FILENO)) return false;
        ::poll(&pfd, 1, 0);
    } else if (::poll(&pfd, 1, timeout_ms) <= 0) {
        return false;
    }
    unsigned char buf[64];
    ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got == 0 || (got < 0 && (pfd.revents & (POLLHUP | POLLERR)))) {
        at_end = true;
        terminal::input_lost();
        return false;
    }
    if (got < 0) return false;
    pending.append(reinterpret_cast<const char *>(buf), static_cast<std::size_t>(got));
    return true;
}

// The BIOS scan code of an extended key; 0 for keys that give a plain character.
int scan_code(int k) {
    switch (k) {
    case KEY_UP: return 0x48;
    case KEY_DOWN: return 0x50;
    case KEY_LEFT: return 0x4B;
    case KEY_RIGHT: return 0x4D;
    case KEY_HOME: return 0x47;
    case KEY_END: return 0x4F;
    case KEY_PGUP: return 0x49;
    case KEY_PGDN: return 0x51;
    case KEY_INSERT: return 0x52;
    case KEY_DEL: return 0x53;
    case KEY_F11: return 0x85;
    case KEY_F12: return 0x86;
    default:
        if (k >= KEY_F1 && k <= KEY_F10) return 0x3B + (k - KEY_F1);
        return 0;
    }
}

// The character a keypad key (or another sequence key that types one) gives.
int key_character(int k) {
    if (k >= KEY_0_PAD && k <= KEY_9_PAD) return '0' + (k - KEY_0_PAD);
    switch (k) {
    case KEY_DEL_PAD: return '.';
    case KEY_ENTER_PAD: return 13;
    case KEY_PLUS_PAD: return '+';
    case KEY_MINUS_PAD: return '-';
    case KEY_ASTERISK: return '*';
    case KEY_SLASH_PAD: return '/';
    case KEY_EQUALS: return '=';
    case KEY_TAB: return 9;
    default: return -1;
    }
}

// Decodes the pending bytes into characters; with `final` an unfinished sequence is taken
// as it stands (a lone ESC is the ESC key).
void decode_pending(bool final) {
    std::size_t pos = 0;
    while (pos < pending.size()) {
        termkeys::token t;
        int used = termkeys::decode(reinterpret_cast<const unsigned char *>(pending.data()) + pos,
                                    static_cast<int>(pending.size() - pos), final, t);
        if (used == 0) break;
        pos += static_cast<std::size_t>(used);
        if (t.key > 0) {
            if (int scan = scan_code(t.key)) {
                ready.push_back(0);
                ready.push_back(scan);
            } else if (int c = key_character(t.key); c >= 0) {
                ready.push_back(c);
            }
        } else if (t.ch == 3 && !t.alt) {
            std::raise(SIGINT);
        } else if (t.ch >= 0) {
            ready.push_back(t.ch == 127 ? 8 : t.ch == 10 ? 13 : t.ch);
        }
    }
    pending.erase(0, pos);
}

// Takes the keys typed in the player's window from Allegro's key buffer, as the BIOS gives
// them: a key that types a character as that character, any other as 0 and its scan code.
void gather_window() {
    if (!from_window || !keyboard_driver) return;
    while (keypressed()) {
        const int k = readkey();
        const int ascii = k & 0xFF, code = k >> 8;
        if (ascii) {
            ready.push_back(ascii);
        } else if (int scan = scan_code(code)) {
            ready.push_back(0);
            ready.push_back(scan);
        } else if (int c = key_character(code); c >= 0) {
            ready.push_back(c);
        }
    }
}

// Takes what is waiting without blocking, except for the short wait after a lone ESC (or
// the start of a sequence) that tells the ESC key from an escape sequence.
void gather() {
    gather_window();
    while (read_some(0)) {
    }
    decode_pending(false);
    if (!pending.empty()) {
        read_some(termkeys::ESC_WAIT_MS);
        decode_pending(false);
        if (!pending.empty()) decode_pending(true);
    }
}

}  // namespace

// Non-zero when a character is waiting; never waits longer than the ESC wait.
int kbhit() {
    if (ready.empty()) gather();
    return ready.empty() ? 0 : 1;
}

// Waits for a key. At the end of standard input it gives ESC, so that a caller waiting for
// a key can leave instead of waiting for ever (unless keys may still come from the window).
// While the window's keys count, the wait also ends at a key event in the window, which
// notifies the loops' wait.
int getch() {
    while (ready.empty()) {
        gather();
        if (!ready.empty()) break;
        const bool window = from_window && keyboard_driver;
        if (at_end && !window) return 27;
        if (window) {
            wake::wait(wake::clock::now() + std::chrono::milliseconds(100));
            continue;
        }
        read_some(-1);
        if (at_end && pending.empty()) return 27;
    }
    int c = ready.front();
    ready.pop_front();
    return c;
}

void take_window_keys(bool on) { from_window = on; }

}  // namespace console
