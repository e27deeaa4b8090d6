// Controls: the per-pass input dispatcher, the actions, the key map, the joystick map,
// the keypad entry and the maker of display titles. Defined in controls/: controls_state.cpp
// (the maps and flags), dispatch.cpp (vorn_poll_input, vorn_poll_keys, keypadhack_read_key),
// actions_track.cpp and actions_settings.cpp (the util_* actions), keypad.cpp (util_pad and
// its time-out), help.cpp (util_help), keymap.cpp (keys_*), joystick.cpp (jstick_*),
// display_title.cpp (vorn_make_title) and keys.cpp (vorn_clear_keys, vorn_install_keyboard).
#pragma once

// Joystick map slots (indexes of `jstick_actions`).
enum jstick_slot {
    JSTICK_PREVIOUS_TRACK, JSTICK_NEXT_TRACK, JSTICK_NEXT_N_TRACKS, JSTICK_PREVIOUS_N_TRACKS,
    JSTICK_VOLUME_UP, JSTICK_VOLUME_DOWN, JSTICK_PAUSE, JSTICK_SURROUND_SOUND, JSTICK_RANDOM,
    JSTICK_PREVIOUS_PLAYLIST, JSTICK_NEXT_PLAYLIST, JSTICK_REWIND, JSTICK_FAST_FORWARD,
    JSTICK_QUIT, JSTICK_EXIT_CODE_1, JSTICK_EXIT_CODE_2, JSTICK_EXIT_CODE_3, JSTICK_EXIT_CODE_4,
    JSTICK_EXIT_CODE_5, JSTICK_EXIT_CODE_6, JSTICK_EXIT_CODE_7, JSTICK_EXIT_CODE_8,
    JSTICK_EXIT_CODE_9, JSTICK_ACTIONS
};

// Keyboard actions: the rows of `key_map`, in the order of their [keyboard] value names.
enum key_action {
    ACTION_QUIT, ACTION_SCREENSHOT, ACTION_PREVIOUS_TRACK, ACTION_NEXT_TRACK,
    ACTION_PREVIOUS_N_TRACKS, ACTION_NEXT_N_TRACKS, ACTION_RANDOM_TOGGLE,
    ACTION_SCROLL_TRACK_TITLE, ACTION_SURROUND_TOGGLE, ACTION_VOLUME_UP, ACTION_VOLUME_DOWN,
    ACTION_GRAPHICS_TOGGLE, ACTION_PAUSE, ACTION_PAD_0, ACTION_PAD_1, ACTION_PAD_2,
    ACTION_PAD_3, ACTION_PAD_4, ACTION_PAD_5, ACTION_PAD_6, ACTION_PAD_7, ACTION_PAD_8,
    ACTION_PAD_9, ACTION_PREVIOUS_PLAYLIST, ACTION_NEXT_PLAYLIST, ACTION_REWIND,
    ACTION_FAST_FORWARD, ACTION_CONTINUOUS_TOGGLE, ACTION_SYNC_TOGGLE,
    ACTION_TIME_REMAIN_TOGGLE, ACTION_HELP, KEY_ACTIONS
};

// Key codes a key map row holds at most.
constexpr int KEYS_PER_ACTION = 10;

extern int *jstick_actions[JSTICK_ACTIONS]; // flag of the control assigned to each action
extern int jstick_no_control;               // always 0: the flag of an unassigned action
extern int keyboard_removed;                // the input script removed the keyboard handler
extern int volume_fine;                     // joystick volume steps wait for the release
// Allegro key codes (indexes of `key`) per keyboard action; 0 is an empty slot.
extern int key_map[KEY_ACTIONS][KEYS_PER_ACTION];

// Runs the controls once; the action's result (-1: end the track) or the script's value.
// `no_seek` non-zero (the script delay) leaves out seeking and some toggles.
int vorn_poll_input(int no_seek);
// Feeds the keys typed in the terminal into `key` (one new key per call), unless the keys
// come through the console ("-keypadhack") or an input script removed the keyboard. For
// loops that read `key` outside the dispatcher (the start-up file's ESC).
void vorn_poll_keys();
// Keypad-hack mode: reads one console character and marks its key in `key` (255).
void keypadhack_read_key();

// Actions: -1 when the current track must end, 0 otherwise.
int util_quit();
int util_screenshot();
int util_previous_track();
int util_next_track();
int util_previous_n_tracks();
int util_next_n_tracks();
int util_random_toggle();
int util_scroll_track_title();
int util_surround_toggle();
int util_volume_up();
int util_volume_down();
int util_graphics_toggle();
int util_pause();
// Keypad digit `digit` (0..9) with the playlist mark `mark` (0, or -1 for a playlist).
int util_pad(int digit, int mark);
int util_previous_playlist();
int util_next_playlist();
int util_rewind();
int util_fast_forward();
int util_continuous_toggle();
int util_sync_toggle();
int util_time_remain_toggle();
int util_help();

// The first steps of acting on typed digits (track loop and CD loop): stops the time-out,
// prints the developer lines, clears timeout_flag; gives the typed number (0 for none).
int vorn_keypad_take();
// Clears the typed digits (all eight bytes of vorn_selection_buffer) and track_sel_pos; the
// playlist mark stays (the CD loop's rule: it never reads the mark).
void vorn_keypad_clear_digits();
// Clears the typed digits, track_sel_pos and metaplaylist_select_flag.
void vorn_keypad_clear();
// The keypad time-out timer callback (sets timeout_flag) and its end marker.
void keypad_timeout_callback();
void keypad_timeout_callback_end();

// The timer calls of the keypad time-out: Allegro's install_int_ex (period in ticks of
// 1193181 Hz; 0 on success) and remove_int. A test puts its own in.
struct keypad_timer_ops {
    int (*install)(void (*callback)(), long ticks);
    void (*remove)(void (*callback)());
};
extern keypad_timer_ops keypad_timer;

// Reads [keyboard] into the key map (fatal errors end the program).
void keys_read_config();
// Stores key code `code` in the first empty slot of row `action`; an eleventh code for one
// action ends the program with -1.
void keys_assign(int action, int code);

// Milliseconds between two polls of an installed joystick while the loops wait for events
// (a joystick sends no event the wait could see).
constexpr int JSTICK_POLL_MS = 10;

// Installs and calibrates the joystick and reads [joystick_control]. With a joystick found,
// the loops' waits end at least every JSTICK_POLL_MS.
void jstick_get_functionality();
// Reads [joystick_control] into `jstick_actions` and `volume_fine` (every slot first back
// at `jstick_no_control`).
void jstick_read_map();
// Points the slot named `name` (ignoring case) at `flag`; other names change nothing.
void jstick_assign_action(int *flag, const char *name);

// Turns a file name into a display title in place; returns it.
char *vorn_make_title(char *name);
// Clears the key state and the key buffer (Allegro's clear_keybuf leaves `key` set), and
// forgets the keys the terminal holds down.
void vorn_clear_keys();
// Installs Allegro's keyboard and sets LC_NUMERIC back to "C" (install_keyboard sets the
// whole locale from the environment, which would make "1.5" read as 1 under a comma locale).
void vorn_install_keyboard();

// Puts the controls' records back to their program-start values: every joystick slot at
// `jstick_no_control` (0), the key map empty, `keyboard_removed` 0, `volume_fine` -1 and
// `keypad_timer` at Allegro's install_int_ex / remove_int.
void vorn_controls_reset();
