// Placeholders for the controls until they are built.
#include "controls/controls.h"
#include "core/state.h"

// Gives the controls' variables and functions simple bodies, most of which only return a fixed
// number. Three calls change shared state: quitting and the keypad timeout each set a flag to -1,
// and pausing flips the pause flag.
int jstick_no_control = 0;
// The listed slots all point at the same int, so reading through one is valid and gives 0 until
// something writes there.
int *jstick_actions[JSTICK_ACTIONS] = {
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control, &jstick_no_control,
    &jstick_no_control, &jstick_no_control, &jstick_no_control};
int keyboard_removed = 0;

int vorn_poll_input(int) { return 0; }
int util_quit() { quit_flag = -1; return -1; }
int util_screenshot() { return 0; }
int util_previous_track() { return 0; }
int util_next_track() { return -1; }
int util_previous_n_tracks() { return -1; }
int util_next_n_tracks() { return -1; }
int util_random_toggle() { return 0; }
int util_scroll_track_title() { return 0; }
int util_surround_toggle() { return 0; }
int util_volume_up() { return 0; }
int util_volume_down() { return 0; }
int util_graphics_toggle() { return 0; }
// A toggle, not a set: from unpaused, start_paused in the settings followed by "-paused" ends
// unpaused again.
int util_pause() { vorn_paused = !vorn_paused; return 0; }
int util_pad(int, int) { return 0; }
int util_previous_playlist() { return 0; }
int util_next_playlist() { return 0; }
int util_rewind() { return 0; }
int util_fast_forward() { return 0; }
int util_continuous_toggle() { return 0; }
int util_sync_toggle() { return 0; }
int util_time_remain_toggle() { return 0; }
int util_help() { return 0; }
void keypad_timeout_callback() { timeout_flag = -1; }
void keypad_timeout_callback_end() {}
void keys_read_config() {}
void jstick_get_functionality() {}
// Hands back the caller's own pointer without a copy, so the title lives only as long as the name.
char *vorn_make_title(char *name) { return name; }
void vorn_clear_keys() {}
