// Definitions of the shared player state, and their program-start values.
#include "core/state.h"

#include <cstring>

// Gives the shared player state its storage and its starting values. A static initialiser runs the
// reset once before main, and vorn_init runs it again through vorn_core_reset, ahead of the
// settings that override it. Text buffers go through set_text, which clears them whole, so no tail
// of a longer earlier text survives.
std::atomic<int> quit_flag;
std::atomic<int> track_end_flag;
int selecting_track_flag;
char current_filename[512];
char vorn_filename[256];
int vorn_track_number;
int vorn_paused;
int vorn_volume;
int playlist_mode;
long long current_file_size;
char file_info_text[256];

char vorn_time[8];
char vorn_time_remaining[8];
char vorn_status[8];
int vorn_state;

char vorn_selection_buffer[8];
int track_sel_pos;
int metaplaylist_select_flag;
std::atomic<int> timeout_flag;

char title_scroll_text[340];
std::atomic<int> title_scroll_pos;
std::atomic<int> title_passes_left;
char lcd_scroll_text[1024];
std::atomic<int> lcd_scroll_pos;
std::atomic<int> lcd_refresh;

// Initialised here because the reset leaves it alone: a value set before vorn_init has to survive
// that call.
int cd_mode = 0;
int lcd_enabled;
int input_driver_enabled;
int keypadhack_enabled;
int beep_at_track_start;
int return_track_enabled;
int show_playlist_number;
int vorn_fnfnoquit;
int lfn_enabled;
int id3_enabled;
int vorn_developer;
int vu_peak_reset;

char vorn_ini_file[1024] = "";
const double vorn_version = 0.97;
const char vorn_version_suffix[] = "WIP 8";

namespace {

// Fills a text buffer with zero bytes and then copies `text` into it, cut to fit.
template <std::size_t N>
void set_text(char (&buffer)[N], const char *text) {
    std::memset(buffer, 0, N);
    std::size_t n = std::strlen(text);
    // Stopping at N - 1 leaves the last zeroed byte as terminator: for N = 8 at most 7 characters
    // are copied.
    if (n > N - 1) n = N - 1;
    std::memcpy(buffer, text, n);
}

}  // namespace

// Each atomic is stored separately, so another thread may see a half-reset state.
void vorn_state_reset() {
    quit_flag = 0;
    track_end_flag = 0;
    selecting_track_flag = 0;
    set_text(current_filename, "NONE");
    set_text(vorn_filename, "");
    vorn_track_number = 0;
    vorn_paused = 0;
    // vorn_init passes vorn_volume as the fallback for digi_volume, so a value left here can
    // become the starting volume.
    vorn_volume = 0;
    playlist_mode = 0;
    current_file_size = 0;
    set_text(file_info_text, "");

    set_text(vorn_time, " 0:00");
    set_text(vorn_time_remaining, " 0:00");
    // Seven characters with the newline, so the text and its terminator exactly fill the 8 bytes.
    set_text(vorn_status, "PLAY  \n");
    vorn_state = 0;

    set_text(vorn_selection_buffer, "");
    track_sel_pos = 0;
    metaplaylist_select_flag = 0;
    timeout_flag = 0;

    set_text(title_scroll_text, "");
    title_scroll_pos = 0;
    title_passes_left = -1;
    set_text(lcd_scroll_text, "");
    lcd_scroll_pos = 0;
    lcd_refresh = 0;

    lcd_enabled = 0;
    input_driver_enabled = 0;
    keypadhack_enabled = 0;
    beep_at_track_start = 0;
    return_track_enabled = 0;
    show_playlist_number = 0;
    vorn_fnfnoquit = 0;
    lfn_enabled = -1;
    id3_enabled = -1;
    vorn_developer = 0;
    vu_peak_reset = 0;
}

namespace {
// The state holds its program-start values before main runs.
[[maybe_unused]] const bool state_at_start = (vorn_state_reset(), true);
}  // namespace
