// The controls' own records and flags: the joystick map, the key map, the flags the
// dispatcher reads and the keypad time-out's timer calls, with their program-start values.
#include "controls/controls.h"

#include <allegro.h>

int jstick_no_control;
int *jstick_actions[JSTICK_ACTIONS];
int keyboard_removed;
int volume_fine;
int key_map[KEY_ACTIONS][KEYS_PER_ACTION];
keypad_timer_ops keypad_timer;

// Every joystick slot points at the zero flag, so the dispatcher may run (from an input
// script's delay) before the joystick is set up; the key map is empty; the keyboard is the
// player's own; joystick volume steps wait for the release; the time-out uses Allegro's timer.
void vorn_controls_reset() {
    jstick_no_control = 0;
    for (int *&slot : jstick_actions) slot = &jstick_no_control;
    keyboard_removed = 0;
    volume_fine = -1;
    for (auto &row : key_map)
        for (int &slot : row) slot = 0;
    keypad_timer = {install_int_ex, remove_int};
}

namespace {
// The controls hold their program-start values before main runs.
[[maybe_unused]] const bool controls_at_start = (vorn_controls_reset(), true);
}  // namespace
