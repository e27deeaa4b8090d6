// The input dispatcher: once per pass it reads the joystick, the keypad-hack character or
// the terminal's keys, the input script, the joystick map and the key map, in that order,
// and runs at most one action.
#include "controls/controls.h"

#include "core/state.h"
#include "platform/console/console.h"
#include "platform/console/termkeys.h"
#include "platform/system/wake.h"
#include "scripts/scripts.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace {

// When a joystick control's action waits for the control to be released.
enum release_wait { NO_WAIT, WAIT, WAIT_IF_FINE };

// One joystick control row of the dispatcher, in the order tested.
struct joystick_row {
    int slot;
    const char *line;  // printed with "-developer"
    release_wait wait;
    bool (*guard)();   // null: always
    int (*action)();
};

// Guards of the joystick volume controls: room to move, and not paused.
bool volume_can_rise() { return vorn_volume <= 254 && !vorn_paused; }
bool volume_can_fall() { return vorn_volume > 0 && !vorn_paused; }

const joystick_row joystick_rows[] = {
    {JSTICK_PREVIOUS_TRACK, "Previous track\n", WAIT, nullptr, util_previous_track},
    {JSTICK_PREVIOUS_N_TRACKS, "Previous n tracks\n", WAIT, nullptr, util_previous_n_tracks},
    {JSTICK_NEXT_N_TRACKS, "Next n tracks\n", WAIT, nullptr, util_next_n_tracks},
    {JSTICK_RANDOM, "Random\n", WAIT, nullptr, util_random_toggle},
    {JSTICK_SURROUND_SOUND, "Surround\n", WAIT, nullptr, util_surround_toggle},
    {JSTICK_VOLUME_UP, "Volume up\n", WAIT_IF_FINE, volume_can_rise, util_volume_up},
    {JSTICK_VOLUME_DOWN, "Volume down\n", WAIT_IF_FINE, volume_can_fall, util_volume_down},
    {JSTICK_PAUSE, "Pause\n", WAIT, nullptr, util_pause},
    {JSTICK_NEXT_TRACK, "Next track\n", WAIT, nullptr, util_next_track},
    {JSTICK_PREVIOUS_PLAYLIST, "Previous playlist\n", WAIT, nullptr, util_previous_playlist},
    {JSTICK_NEXT_PLAYLIST, "Next playlist\n", WAIT, nullptr, util_next_playlist},
};

// One key map row of the dispatcher, in the order tested; `digit` >= 0 for the PAD rows.
struct key_row {
    int action_row;
    int (*action)();
    int digit;
};

const key_row key_rows[] = {
    {ACTION_HELP, util_help, -1},
    {ACTION_QUIT, util_quit, -1},
    {ACTION_SCREENSHOT, util_screenshot, -1},
    {ACTION_PREVIOUS_TRACK, util_previous_track, -1},
    {ACTION_RANDOM_TOGGLE, util_random_toggle, -1},
    {ACTION_PAD_0, nullptr, 0}, {ACTION_PAD_1, nullptr, 1}, {ACTION_PAD_2, nullptr, 2},
    {ACTION_PAD_3, nullptr, 3}, {ACTION_PAD_4, nullptr, 4}, {ACTION_PAD_5, nullptr, 5},
    {ACTION_PAD_6, nullptr, 6}, {ACTION_PAD_7, nullptr, 7}, {ACTION_PAD_8, nullptr, 8},
    {ACTION_PAD_9, nullptr, 9},
    {ACTION_SCROLL_TRACK_TITLE, util_scroll_track_title, -1},
    {ACTION_SURROUND_TOGGLE, util_surround_toggle, -1},
    {ACTION_VOLUME_UP, util_volume_up, -1},
    {ACTION_VOLUME_DOWN, util_volume_down, -1},
    {ACTION_GRAPHICS_TOGGLE, util_graphics_toggle, -1},
    {ACTION_PAUSE, util_pause, -1},
    {ACTION_NEXT_TRACK, util_next_track, -1},
    {ACTION_NEXT_N_TRACKS, util_next_n_tracks, -1},
    {ACTION_PREVIOUS_N_TRACKS, util_previous_n_tracks, -1},
    {ACTION_PREVIOUS_PLAYLIST, util_previous_playlist, -1},
    {ACTION_NEXT_PLAYLIST, util_next_playlist, -1},
    // The rows below are not tested from the script delay (no_seek).
    {ACTION_REWIND, util_rewind, -1},
    {ACTION_FAST_FORWARD, util_fast_forward, -1},
    {ACTION_CONTINUOUS_TOGGLE, util_continuous_toggle, -1},
    {ACTION_SYNC_TOGGLE, util_sync_toggle, -1},
    {ACTION_TIME_REMAIN_TOGGLE, util_time_remain_toggle, -1},
};

// True when one of the row's keys is down.
bool row_fires(int action_row) {
    for (int code : key_map[action_row])
        if (code > 0 && code < KEY_MAX && key[code]) return true;
    return false;
}

// Prints a control's developer line.
void developer_line(const char *line) {
    if (!vorn_developer) return;
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// Polls the joystick until the flag reads 0, or until the joystick cannot be read any more
// (a pad unplugged while held must not hang the player).
void wait_for_release(const int *flag) {
    while (*flag) {
        if (poll_joystick() != 0) break;
        wake::wait_ms(JSTICK_POLL_MS);
    }
}

// The keypad-hack table: the key each console character marks (0: none).
int keypadhack_key(int c) {
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    switch (c) {
    case 8: return KEY_NUMLOCK;
    case 9: return KEY_TAB;
    case 13: return KEY_ENTER;
    case 27: return KEY_ESC;
    case '*': return KEY_ASTERISK;
    case '+': return KEY_PLUS_PAD;
    case '-': return KEY_MINUS_PAD;
    case '.': return KEY_DEL;
    case '/': return KEY_SLASH_PAD;
    case '=': return KEY_EQUALS;
    case '[': return KEY_OPENBRACE;
    case ']': return KEY_CLOSEBRACE;
    case '\\': return KEY_LCONTROL;
    case '0': return KEY_INSERT;
    case '1': return KEY_END;
    case '2': return KEY_DOWN;
    case '3': return KEY_PGDN;
    case '4': return KEY_LEFT;
    case '5': return KEY_5_PAD;
    case '6': return KEY_RIGHT;
    case '7': return KEY_HOME;
    case '8': return KEY_UP;
    case '9': return KEY_PGUP;
    case 'G': return KEY_G;
    case 'M': return KEY_M;
    case 'N': return KEY_N;
    case 'P': return KEY_P;
    case 'S': return KEY_S;
    case 'T': return KEY_T;
    case 'X': return KEY_X;
    case 'Z': return KEY_Z;
    default: return 0;
    }
}

}  // namespace

// Reads one console character and marks its key as the keyboard handler would; nothing
// releases it but the next key action's clearing.
void keypadhack_read_key() {
    int c = console::getch();
    if (c < 8 || c > 122) return;
    if (int code = keypadhack_key(c)) key[code] = static_cast<char>(255);
}

// The terminal's keys reach `key` only while the keyboard is the player's own.
void vorn_poll_keys() {
    if (!keypadhack_enabled && !keyboard_removed) termkeys::poll();
}

// Runs the controls once (see the header); the order of the tests is the priority.
int vorn_poll_input(int no_seek) {
    poll_joystick();
    if (*jstick_actions[JSTICK_QUIT]) {
        quit_flag = -1;
        return 0;
    }
    if (keypadhack_enabled) {
        if (console::kbhit()) keypadhack_read_key();
    } else {
        vorn_poll_keys();
    }
    int value = input_driver_enabled ? vorn_input_driver_poll() : 0;

    for (const joystick_row &row : joystick_rows) {
        const int *flag = jstick_actions[row.slot];
        if (!*flag || (row.guard && !row.guard())) continue;
        developer_line(row.line);
        if (row.wait == WAIT || (row.wait == WAIT_IF_FINE && volume_fine)) wait_for_release(flag);
        return row.action();
    }
    for (int code = 1; code <= 9; ++code) {
        if (*jstick_actions[JSTICK_EXIT_CODE_1 + code - 1]) std::exit(code);
    }
    if (!no_seek) {
        if (*jstick_actions[JSTICK_REWIND]) {
            developer_line("Rewind\n");
            return util_rewind();
        }
        if (*jstick_actions[JSTICK_FAST_FORWARD]) {
            developer_line("Fast-forward\n");
            return util_fast_forward();
        }
    }
    if (keyboard_removed) return value;

    for (const key_row &row : key_rows) {
        if (no_seek && row.action_row == ACTION_REWIND) break;
        if (!row_fires(row.action_row)) continue;
        if (row.digit >= 0) {
            int mark = key[KEY_LCONTROL] ? -1 : 0;
            vorn_clear_keys();
            return util_pad(row.digit, mark);
        }
        vorn_clear_keys();
        return row.action();
    }
    return value;
}
