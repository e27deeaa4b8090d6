// Definitions of the shared player state, with their program-start values.
#include "core/state.h"

std::atomic<int> quit_flag{0};
std::atomic<int> track_end_flag{0};
int selecting_track_flag = 0;
char current_filename[512] = "NONE";
char vorn_filename[256] = "";
int vorn_track_number = 0;
int vorn_paused = 0;
int vorn_volume = 0;
int playlist_mode = 0;
long long current_file_size = 0;
char file_info_text[256] = "";

char vorn_time[8] = " 0:00";
char vorn_time_remaining[8] = " 0:00";
char vorn_status[8] = "PLAY  \n";
int vorn_state = 0;

char vorn_selection_buffer[8] = "";
int track_sel_pos = 0;
int metaplaylist_select_flag = 0;
std::atomic<int> timeout_flag{0};

char title_scroll_text[340] = "";
std::atomic<int> title_scroll_pos{0};
std::atomic<int> title_passes_left{-1};
char lcd_scroll_text[1024] = "";
std::atomic<int> lcd_scroll_pos{0};
std::atomic<int> lcd_refresh{0};

int cd_mode = 0;
int lcd_enabled = 0;
int input_driver_enabled = 0;
int keypadhack_enabled = 0;
int beep_at_track_start = 0;
int return_track_enabled = 0;
int show_playlist_number = 0;
int vorn_fnfnoquit = 0;
int lfn_enabled = -1;
int id3_enabled = -1;
int vorn_developer = 0;
int vu_peak_reset = 0;

char vorn_ini_file[1024] = "";
const double vorn_version = 0.97;
const char vorn_version_suffix[] = "WIP 8";
