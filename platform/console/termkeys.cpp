// Terminal keys into Allegro's key state: a decoder of what xterm-like terminals (and tmux)
// send, a queue of decoded keys, and the marks they leave in `key` with their hold times.
#include "platform/console/termkeys.h"

#include "platform/system/terminal.h"

#include <allegro.h>
#include <chrono>
#include <climits>
#include <csignal>
#include <deque>
#include <string>

namespace termkeys {
namespace {

// A decoded key waiting for its turn to be marked; `ctrl` adds the left Ctrl key.
struct queued_key {
    int code;
    bool ctrl;
};

std::string pending;             // bytes not decoded yet (the start of an escape sequence)
long long pending_at = 0;        // when bytes last arrived
std::deque<queued_key> queue;    // keys decoded and not yet marked
long long held_at[KEY_MAX] = {}; // when each key marked here was last sent (0: not held)
int char_key[256] = {};          // keys that typed characters mark instead of their own (0: own)

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The key of a "CSI <number> ~" sequence.
int tilde_key(int number) {
    switch (number) {
    case 1: case 7: return KEY_HOME;
    case 2: return KEY_INSERT;
    case 3: return KEY_DEL;
    case 4: case 8: return KEY_END;
    case 5: return KEY_PGUP;
    case 6: return KEY_PGDN;
    case 11: return KEY_F1;
    case 12: return KEY_F2;
    case 13: return KEY_F3;
    case 14: return KEY_F4;
    case 15: return KEY_F5;
    case 17: return KEY_F6;
    case 18: return KEY_F7;
    case 19: return KEY_F8;
    case 20: return KEY_F9;
    case 21: return KEY_F10;
    case 23: return KEY_F11;
    case 24: return KEY_F12;
    default: return 0;
    }
}

// The key of the final letter of a CSI or SS3 sequence (cursor, Home/End, F1-F4 and the
// application keypad).
int letter_key(unsigned char f) {
    switch (f) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'E': return KEY_5_PAD;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return KEY_F1;
    case 'Q': return KEY_F2;
    case 'R': return KEY_F3;
    case 'S': return KEY_F4;
    case 'Z': return KEY_TAB;  // Shift+Tab
    case 'M': return KEY_ENTER_PAD;
    case 'j': return KEY_ASTERISK;
    case 'k': return KEY_PLUS_PAD;
    case 'm': return KEY_MINUS_PAD;
    case 'n': return KEY_DEL_PAD;
    case 'o': return KEY_SLASH_PAD;
    case 'X': return KEY_EQUALS;  // the keypad's '='
    default:
        if (f >= 'p' && f <= 'y') return KEY_0_PAD + (f - 'p');
        return 0;
    }
}

// Decodes "ESC [ ...": parameters, then a final byte.
int decode_csi(const unsigned char *p, int n, bool final, token &t) {
    if (n >= 3 && p[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
        if (n < 4) {
            if (!final) return 0;
            return n;
        }
        if (p[3] >= 'A' && p[3] <= 'E') t.key = KEY_F1 + (p[3] - 'A');
        return 4;
    }
    int i = 2;
    while (i < n && (p[i] == '?' || p[i] == '<' || p[i] == '>')) ++i;
    int first = 0;  // only the first parameter names the key; the rest are modifiers
    while (i < n && is_digit(p[i])) {
        if (first < 1000) first = first * 10 + (p[i] - '0');
        ++i;
    }
    while (i < n && (is_digit(p[i]) || p[i] == ';')) ++i;
    if (i >= n) {
        if (!final) return 0;
        if (n == 2) {  // ESC and '[' alone: Alt+[
            t.ch = '[';
            t.alt = true;
        }
        return n;
    }
    unsigned char f = p[i];
    if (f == '~')
        t.key = tilde_key(first);
    else if (f >= 0x40 && f <= 0x7e)
        t.key = letter_key(f);
    return i + 1;
}

// Decodes "ESC O x" (application cursor and keypad keys), with optional modifier digits.
int decode_ss3(const unsigned char *p, int n, bool final, token &t) {
    int i = 2;
    while (i < n && is_digit(p[i])) ++i;
    if (i >= n) {
        if (!final) return 0;
        if (n == 2) {  // ESC and 'O' alone: Alt+O
            t.ch = 'O';
            t.alt = true;
        }
        return n;
    }
    t.key = letter_key(p[i]);
    return i + 1;
}

// Turns a decoded token into a queued key, or raises SIGINT for Ctrl+C.
void take(const token &t) {
    if (t.ch == 3 && !t.alt) {
        std::raise(SIGINT);
        return;
    }
    int code = key_of(t);
    if (t.key <= 0 && t.ch >= 0 && t.ch < 256 && char_key[t.ch]) code = char_key[t.ch];
    if (code <= 0 || static_cast<int>(queue.size()) >= QUEUE_MAX) return;
    bool ctrl = t.alt && t.ch >= '0' && t.ch <= '9';
    queue.push_back({code, ctrl});
}

// Marks a key pressed in Allegro's key state and notes the time.
void mark(int code, long long now) {
    key[code] = static_cast<char>(-1);
    held_at[code] = now;
}

}  // namespace

// Decodes one key: a plain byte, ESC alone (only once the input is complete), ESC and a
// character (Alt), or a CSI / SS3 sequence.
int decode(const unsigned char *p, int n, bool final, token &t) {
    t = token{};
    if (n <= 0) return 0;
    if (p[0] != 0x1b) {
        t.ch = p[0];
        return 1;
    }
    if (n == 1) {
        if (!final) return 0;
        t.ch = 27;
        return 1;
    }
    if (p[1] == '[') return decode_csi(p, n, final, t);
    if (p[1] == 'O') return decode_ss3(p, n, final, t);
    if (p[1] == 0x1b) {  // ESC ESC: the first one is the ESC key
        t.ch = 27;
        return 1;
    }
    t.ch = p[1];
    t.alt = true;
    return 2;
}

// The key that types a character, as on a PC keyboard's main block.
int key_for_char(int ch) {
    if (ch >= 'a' && ch <= 'z') return KEY_A + (ch - 'a');
    if (ch >= 'A' && ch <= 'Z') return KEY_A + (ch - 'A');
    if (ch >= '0' && ch <= '9') return KEY_0 + (ch - '0');
    switch (ch) {
    case 8: case 127: return KEY_BACKSPACE;
    case 9: return KEY_TAB;
    case 10: case 13: return KEY_ENTER;
    case 27: return KEY_ESC;
    case ' ': return KEY_SPACE;
    case '`': case '~': return KEY_TILDE;
    case '-': case '_': return KEY_MINUS;
    case '=': return KEY_EQUALS;
    case '+': return KEY_PLUS_PAD;
    case '*': return KEY_ASTERISK;
    case '[': case '{': return KEY_OPENBRACE;
    case ']': case '}': return KEY_CLOSEBRACE;
    case ';': case ':': return KEY_COLON;
    case '\'': case '"': return KEY_QUOTE;
    case '\\': case '|': return KEY_BACKSLASH;
    case ',': case '<': return KEY_COMMA;
    case '.': case '>': return KEY_STOP;
    case '/': case '?': return KEY_SLASH;
    case '!': return KEY_1;
    case '@': return KEY_2;
    case '#': return KEY_3;
    case '$': return KEY_4;
    case '%': return KEY_5;
    case '^': return KEY_6;
    case '&': return KEY_7;
    case '(': return KEY_9;
    case ')': return KEY_0;
    default: return 0;
    }
}

// A sequence key as decoded, else the key of the character.
int key_of(const token &t) {
    if (t.key > 0) return t.key;
    if (t.ch >= 0) return key_for_char(t.ch);
    return 0;
}

void set_char_key(int ch, int code) {
    if (ch >= 0 && ch < 256) char_key[ch] = code;
}

// Keeps the bytes for the next step and notes when they came.
void feed(const unsigned char *bytes, int n, long long now) {
    if (n <= 0) return;
    pending.append(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(n));
    pending_at = now;
}

// Decodes, releases keys the terminal stopped sending, then marks one new key: keys sent
// again while still marked only have their hold renewed.
void step(long long now) {
    std::size_t pos = 0;
    bool final = now - pending_at >= ESC_WAIT_MS;
    while (pos < pending.size()) {
        token t;
        int used = decode(reinterpret_cast<const unsigned char *>(pending.data()) + pos,
                          static_cast<int>(pending.size() - pos), final, t);
        if (used == 0) break;
        pos += static_cast<std::size_t>(used);
        take(t);
    }
    pending.erase(0, pos);

    for (int code = 1; code < KEY_MAX; ++code) {
        if (held_at[code] && now - held_at[code] > HOLD_MS) {
            key[code] = 0;
            held_at[code] = 0;
        }
    }

    while (!queue.empty()) {
        queued_key k = queue.front();
        queue.pop_front();
        if (held_at[k.code] && key[k.code]) {
            // Sent again while still marked: the key is held down, not pressed anew.
            held_at[k.code] = now;
            if (k.ctrl && held_at[KEY_LCONTROL]) held_at[KEY_LCONTROL] = now;
            continue;
        }
        mark(k.code, now);
        if (k.ctrl) mark(KEY_LCONTROL, now);
        break;
    }
}

// Reads everything the terminal holds (a bounded number of reads) and steps once.
void poll() {
    unsigned char buf[256];
    long long now = now_ms();
    for (int rounds = 0; rounds < 16; ++rounds) {
        int got = terminal::read_input(buf, static_cast<int>(sizeof buf));
        if (got <= 0) break;
        feed(buf, got, now);
    }
    step(now);
}

// Drops the hold times; `key` itself was cleared by the caller.
void forget() {
    for (long long &t : held_at) t = 0;
}

// Back to the start: no pending bytes, no queue, no hold.
void reset() {
    pending.clear();
    pending_at = 0;
    queue.clear();
    forget();
}

// The earliest of: a queued key (due now), the ESC wait of pending bytes, the release of a
// held key.
std::chrono::steady_clock::time_point next_deadline() {
    using namespace std::chrono;
    long long due = LLONG_MAX;
    if (!queue.empty()) due = 0;
    if (!pending.empty() && pending_at + ESC_WAIT_MS < due) due = pending_at + ESC_WAIT_MS;
    for (int code = 1; code < KEY_MAX; ++code) {
        if (held_at[code] && held_at[code] + HOLD_MS + 1 < due) due = held_at[code] + HOLD_MS + 1;
    }
    if (due == LLONG_MAX) return steady_clock::time_point::max();
    return steady_clock::time_point(duration_cast<steady_clock::duration>(milliseconds(due)));
}

// Milliseconds of the steady clock (never goes back).
long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace termkeys
