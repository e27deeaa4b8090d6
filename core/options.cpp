// Definitions of the settings globals with their program-start values.
#include "core/options.h"

int beep_pitch = 300;
int vorn_random_play = 0;
int random_playlists = 0;
int continuous_play = 0;
int graphical_output = 0;
int graphical_text_mode = 0;
int black_and_white = 0;
int posterize_graphics = 0;
int display_track_title_times = 0;
int show_track_title = 0;
int sync_to_beats = 0;
int current_threshold = 5;
int change_zoom_method = -1;
int playback_quality = 4;
int show_time_in_gfx_mode = 0;
char text_scope_char[2] = {static_cast<char>(254), 0};
int text_scope_smooth = -1;
int beautify_filenames = -1;
int show_file_info = 0;
int use_gui = 0;
int keypad_timeout = 2;
int ffwd_rew_speed = 1;
int vol_up_down_speed = 1;
int yield_cpu = 0;
int large_skip = 10;
int scope_enabled = -1;
int show_time_remaining = 0;
