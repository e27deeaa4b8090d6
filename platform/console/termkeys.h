// Keys typed in the terminal, for the time no Allegro window is shown (Allegro's X11
// keyboard only sees its own window). Each decoded key marks its KEY_* entry of Allegro's
// `key` array: at most one new key per run of the controls (the rest wait in a queue), held
// until the controls clear the key state or HOLD_MS after the terminal last sent it (a
// terminal sends no release; its auto-repeat keeps a held key marked). Alt+digit (ESC and a
// digit) stands for the left Ctrl key held with that digit. Ctrl+C raises SIGINT.
#pragma once

#include <chrono>

namespace termkeys {

// Milliseconds a lone ESC waits for the rest of an escape sequence before it counts as the
// ESC key.
constexpr int ESC_WAIT_MS = 50;
// Milliseconds a key stays marked after the terminal last sent it.
constexpr int HOLD_MS = 150;
// Keys decoded but not yet marked, at most (more typed ahead are dropped).
constexpr int QUEUE_MAX = 64;

// One key read from the terminal. `ch` >= 0: a plain byte (a character, or a control byte
// such as 13 for Enter); `key` > 0: an Allegro KEY_* code of a key that sends an escape
// sequence (cursor, editing, function and application-keypad keys); both unset (-1, 0): the
// bytes stand for no key. `alt`: the key came after an ESC prefix (Alt held).
struct token {
    int ch = -1;
    int key = 0;
    bool alt = false;
};

// Decodes the first key of bytes p[0..n). Returns the number of bytes it takes, at least 1
// when n > 0; 0 when p holds only the start of an escape sequence and `final` is false (more
// bytes are expected). With `final` true an unfinished sequence is taken as it stands: a lone
// ESC is the ESC key, the start of a longer sequence stands for no key.
int decode(const unsigned char *p, int n, bool final, token &t);
// The Allegro KEY_* code of the key that types character `ch`; 0 when none. Shifted
// characters give their unshifted key ('!' gives KEY_1), except '*' and '+', which give the
// keypad's KEY_ASTERISK and KEY_PLUS_PAD.
int key_for_char(int ch);
// The Allegro key code of a decoded token (0 when it stands for no key).
int key_of(const token &t);

// Makes the typed character `ch` (0..255) mark key `code` in place of its usual key; code 0
// gives the character its usual key back. The options menu counts a typed '+' as the main
// keyboard's +/= key, where play counts it as the keypad's.
void set_char_key(int ch, int code);

// Adds bytes that arrived at time `now_ms` (milliseconds of a steady clock).
void feed(const unsigned char *bytes, int n, long long now_ms);
// Decodes what has been fed (a lone ESC once it is ESC_WAIT_MS old), releases keys not sent
// for HOLD_MS, and marks at most one new key in `key`, at time `now_ms`.
void step(long long now_ms);
// Reads what the terminal sent (terminal::read_input) and steps: once per run of the controls.
void poll();
// Forgets the keys held down: the controls have just cleared the key state, so a key the
// terminal sends again counts as pressed anew.
void forget();
// Empties the queue, the pending bytes and the held keys (for tests; leaves `key` alone).
void reset();
// The steady clock in milliseconds.
long long now_ms();
// When the next step has something to do without a new byte: a lone ESC becomes the ESC key,
// a held key is released, or a queued key is marked (now). wake::never while none; a source of
// the loops' waits (platform/system/wake.h).
std::chrono::steady_clock::time_point next_deadline();

}  // namespace termkeys
