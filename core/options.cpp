// Definitions of the settings globals, and their program-start values.
#include "core/options.h"

#include "core/state.h"

#include <cstddef>

int beep_pitch;
int vorn_random_play;
int random_playlists;
int continuous_play;
int graphical_output;
int graphical_text_mode;
int black_and_white;
int posterize_graphics;
int display_track_title_times;
int show_track_title;
int sync_to_beats;
int current_threshold;
int change_zoom_method;
int playback_quality;
int show_time_in_gfx_mode;
char text_scope_char[2];
int text_scope_smooth;
int beautify_filenames;
int show_file_info;
int use_gui;
int keypad_timeout;
int ffwd_rew_speed;
int vol_up_down_speed;
int yield_cpu;
int large_skip;
int scope_enabled;
int show_time_remaining;

namespace {

// One setting and its program-start value.
struct start_value {
    int *setting;
    int value;
};

// The program-start value of every int setting: the one place these values are written.
const start_value start_values[] = {
    {&beep_pitch, 300},
    {&vorn_random_play, 0},
    {&random_playlists, 0},
    {&continuous_play, 0},
    {&graphical_output, 0},
    {&graphical_text_mode, 0},
    {&black_and_white, 0},
    {&posterize_graphics, 0},
    {&display_track_title_times, 0},
    {&show_track_title, 0},
    {&sync_to_beats, 0},
    {&current_threshold, 5},
    {&change_zoom_method, -1},
    {&playback_quality, 4},
    {&show_time_in_gfx_mode, 0},
    {&text_scope_smooth, -1},
    {&beautify_filenames, -1},
    {&show_file_info, 0},
    {&use_gui, 0},
    {&keypad_timeout, 2},
    {&ffwd_rew_speed, 1},
    {&vol_up_down_speed, 1},
    {&yield_cpu, 0},
    {&large_skip, 10},
    {&scope_enabled, -1},
    {&show_time_remaining, 0},
};

// The lit cell of the text scope bar at program start: CP437's small square.
constexpr unsigned char text_scope_char_at_start = 254;

}  // namespace

bool vorn_console_shown() { return !graphical_output && !use_gui; }

bool vorn_text_display() { return vorn_console_shown() && !lcd_enabled; }

void vorn_options_reset() {
    for (const start_value &s : start_values) *s.setting = s.value;
    text_scope_char[0] = static_cast<char>(text_scope_char_at_start);
    text_scope_char[1] = 0;
}

int vorn_options_start_value(const int &setting) {
    for (const start_value &s : start_values)
        if (s.setting == &setting) return s.value;
    return 0;
}

int vorn_options_start_scope_char() { return text_scope_char_at_start; }

namespace {
// The settings hold their program-start values before main runs.
[[maybe_unused]] const bool options_at_start = (vorn_options_reset(), true);
}  // namespace
