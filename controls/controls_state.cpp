// The controls' own records and flags: the joystick map, the key map and the flags the
// dispatcher reads. All start as the program expects them before any set-up has run.
#include "controls/controls.h"

int jstick_no_control = 0;
// Every slot points at the zero flag from program start, so the dispatcher may run (from an
// input script's delay) before the joystick is set up.
int *jstick_actions[JSTICK_ACTIONS] = {
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control};
int keyboard_removed = 0;
int volume_fine = -1;
int key_map[KEY_ACTIONS][KEYS_PER_ACTION] = {};
