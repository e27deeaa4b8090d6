// The text-mode options menu before play: four settings switched with the digits 1 to 4,
// two numbers changed by holding 5 or 6 with the main keyboard's + or -, ENTER to play
// and ESC to leave the program. Changed lines are printed again in place (below the others
// where the terminal cannot take that).
#include "gui/gui_state.h"

#include "core/options.h"
#include "core/playlist.h"
#include "core/state.h"
#include "controls/controls.h"
#include "platform/console/console.h"
#include "platform/system/terminal.h"
#include "platform/console/termkeys.h"

#include <allegro.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// "ON " or "OFF" for a setting.
const char *on_off(int setting) { return setting ? "ON " : "OFF"; }

// The four switched settings, lines 1 to 4.
struct menu_switch {
    const char *format;
    int *setting;
};
const menu_switch switches[4] = {
    {"1. Random play        : %s\n", &vorn_random_play},
    {"2. Graphical output   : %s\n", &graphical_output},
    {"3. Sync to beats      : %s\n", &sync_to_beats},
    {"4. Black & White mode : %s\n", &black_and_white},
};

// Where the six lines stand: each as last printed, and whether a changed line is still
// printed again in its own place. That needs escape sequences and lines that take one row
// each; on a terminal narrower than a line (which then wraps onto two rows), with TERM=dumb
// or into a file, a line whose text changed (not only its trailing blanks) is printed again
// below the others instead, and so is every later one.
char shown[7][128];
bool in_place;

// Line n (1..6) formatted into `text`; its length without the line feed.
int format_line(char (&text)[128], const char *format, va_list args) {
    std::vsnprintf(text, sizeof text, format, args);
    int length = static_cast<int>(std::strlen(text));
    if (length > 0 && text[length - 1] == '\n') --length;
    return length;
}

// True when two lines read the same (trailing blanks and the line feed aside).
bool same_text(const char *a, const char *b) {
    auto visible = [](const char *t) {
        std::size_t n = std::strlen(t);
        while (n > 0 && (t[n - 1] == ' ' || t[n - 1] == '\n')) --n;
        return n;
    };
    const std::size_t n = visible(a);
    return n == visible(b) && std::strncmp(a, b, n) == 0;
}

// True when every line from n on, as shown, and `length` more fit one row of the terminal.
bool fit_rows(int n, int length) {
    const int width = terminal::columns();
    if (length >= width) return false;
    for (int k = n; k <= 6; ++k)
        if (static_cast<int>(std::strcspn(shown[k], "\n")) >= width) return false;
    return true;
}

// Prints line n for the first time, below the lines before it.
void show(int n, const char *format, ...) __attribute__((format(printf, 2, 3)));
void show(int n, const char *format, ...) {
    va_list args;
    va_start(args, format);
    format_line(shown[n], format, args);
    va_end(args);
    console::cprintf("%s", shown[n]);
}

// Prints line n (1..6) again where it stands: the cursor is on the row below line 6, so
// line n is 7 - n rows up; the cursor goes back afterwards.
void reprint(int n, const char *format, ...) __attribute__((format(printf, 2, 3)));
void reprint(int n, const char *format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    const int length = format_line(text, format, args);
    va_end(args);
    in_place = in_place && terminal::escapes() && fit_rows(n, length);
    if (in_place) {
        const int row = console::wherey();
        console::move_cursor(1, row - (7 - n));
        console::cprintf("%s", text);
        console::move_cursor(1, row);
    } else if (!same_text(text, shown[n])) {
        console::cprintf("%s", text);
    }
    std::memcpy(shown[n], text, sizeof text);
    std::fflush(stdout);
}

// Holding + or - with 5 or 6: one step up to `top` or down to `bottom`, each step waiting
// for its key's release.
void step_number(int &value, int bottom, int top) {
    if (key[KEY_EQUALS] && value < top) {
        ++value;
        _vorn_menu_wait_release(KEY_EQUALS);
    }
    if (key[KEY_MINUS] && value > bottom) {
        --value;
        _vorn_menu_wait_release(KEY_MINUS);
    }
}

// One pass over the keys 1 to 6.
void menu_pass() {
    for (int i = 0; i < 4; ++i) {
        if (!key[KEY_1 + i]) continue;
        int &setting = *switches[i].setting;
        setting = setting == 0 ? 1 : 0;
        reprint(i + 1, switches[i].format, on_off(setting));
        _vorn_menu_wait_release(KEY_1 + i);
    }
    if (key[KEY_5]) {
        step_number(vorn_playlist_num_to_play, 1, vorn_playlist_size);
        reprint(5, "5. Tracks to play     : %d      \n", vorn_playlist_num_to_play);
    }
    if (key[KEY_6]) {
        step_number(playback_quality, 0, 50);
        reprint(6, "6. Playback quality   : %d   %s   \n", playback_quality, playback_quality == 0 ? "HQ" : "  ");
    }
}

}  // namespace

// Shows the menu and runs its passes until ENTER or ESC is held at the end of one. ESC
// ends the program with 0 at once; ENTER is waited for until released, the keys are
// cleared, and play begins with the settings as they stand. A set quit_flag (a signal)
// leaves the menu too, so that the player can end.
void vorn_options_menu() {
    console::cprintf("VORN Options Menu\n");
    console::cprintf("=================\n");
    console::cprintf("\n");
    console::cprintf("This allows you to set some of the non-specialised options by\n");
    console::cprintf("pressing the appropriate number to toggle the option ON or OFF.\n");
    console::cprintf("Where a value is required, hold down the appropriate number, and \n");
    console::cprintf("use the + and - keys (not keypad) to alter the value.\n\n");
    console::cprintf("Press ENTER when you are ready to begin, or press ESC to quit.\n\n");
    in_place = true;
    for (int i = 0; i < 4; ++i) show(i + 1, switches[i].format, on_off(*switches[i].setting));
    show(5, "5. Tracks to play     : %d      \n", vorn_playlist_num_to_play);
    show(6, "6. Playback quality   : %d      \n", playback_quality);
    std::fflush(stdout);

    if (!_vorn_menu_can_be_answered()) {
        std::printf("\nNo terminal or window to answer the menu from: play begins with these settings.\n");
        return;
    }
    // In the menu a typed '+' stands for the main keyboard's +/= key.
    termkeys::set_char_key('+', KEY_EQUALS);
    for (;;) {
        _vorn_menu_poll_keys();
        menu_pass();
        if (key[KEY_ESC] || key[KEY_ENTER] || quit_flag) break;
        _vorn_menu_idle();
    }
    termkeys::set_char_key('+', 0);
    if (quit_flag) return;
    if (key[KEY_ESC]) std::exit(0);
    _vorn_menu_wait_release(KEY_ENTER);
    vorn_clear_keys();
}
