// Controls: the per-pass input dispatcher, the actions, the key map, the joystick map,
// the keypad entry and the maker of display titles.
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

extern int *jstick_actions[JSTICK_ACTIONS]; // flag of the control assigned to each action
extern int jstick_no_control;               // always 0: the flag of an unassigned action
extern int keyboard_removed;                // the input script removed the keyboard handler

// Runs the controls once; the action's result (-1: end the track) or the script's value.
// `no_seek` non-zero (the script delay) leaves out seeking and some toggles.
int vorn_poll_input(int no_seek);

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
int util_pad(int digit, int mark);
int util_previous_playlist();
int util_next_playlist();
int util_rewind();
int util_fast_forward();
int util_continuous_toggle();
int util_sync_toggle();
int util_time_remain_toggle();
int util_help();

// The keypad time-out timer callback (sets timeout_flag) and its end marker.
void keypad_timeout_callback();
void keypad_timeout_callback_end();

// Reads [keyboard] into the key map (fatal errors end the program).
void keys_read_config();
// Installs and calibrates the joystick and reads [joystick_control].
void jstick_get_functionality();
// Turns a file name into a display title in place; returns it.
char *vorn_make_title(char *name);
// Clears the key state and the key buffer (Allegro's clear_keybuf leaves `key` set).
void vorn_clear_keys();
