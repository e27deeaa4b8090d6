// Shared player state: the flags, counters and texts that every subsystem reads and
// writes. Flags are ints, 0 off and non-zero on (most writers store -1). The values a
// timer callback touches are std::atomic<int>, because Allegro runs its timer callbacks
// on a thread of its own.
#pragma once

#include <atomic>

// The room of a playlist entry's path: at most 511 characters and the terminator.
constexpr int playlist_filename_size = 512;

// One element of the current playlist or of the meta-playlist. The path is kept in its own
// length in the list's text store (core/playlist.cpp), not in a fixed field: a large playlist
// then costs what its paths take.
struct playlist_entry {
    const char *filename;  // NUL-terminated path, as composed when it was added; valid until the list is freed
    int played;            // 0 when added; -1 once handed out (or its playlist was left)
};

// --- track control -------------------------------------------------------------
extern std::atomic<int> quit_flag;        // end play after the current pass (user, sleep timer)
extern std::atomic<int> track_end_flag;   // end the current track
extern int selecting_track_flag;          // an action already chose `current_filename`
extern char current_filename[512];        // path of the file that plays (or will play next)
extern char vorn_filename[256];           // display name of the current track
extern int vorn_track_number;             // running number of the current track (1 = first)
extern int vorn_paused;                   // pause on: no decoding, mixer volume 0
extern int vorn_volume;                   // player volume, 0..255
extern int playlist_mode;                 // tracks come from `vorn_playlist`
extern long long current_file_size;       // bytes of the current track's file (64 bits: files above 2 GiB)
extern char file_info_text[256];          // "%dkbps/%dHz MPEG Version %d Layer %d (%s)"

// --- texts shown by the status line, the GUI and the LCD -------------------------
extern char vorn_time[8];                 // elapsed time, "%2d:%02d", at most 5 characters
extern char vorn_time_remaining[8];       // remaining time, same form
extern char vorn_status[8];               // six characters and a newline ("PLAY> \n")
extern int vorn_state;                    // 0 play, 1 pause, 2 rewind, 3 ffwd, 4 vol up, 5 vol down

// --- keypad selection -------------------------------------------------------------
extern char vorn_selection_buffer[8];     // up to seven typed digits and a terminator
extern int track_sel_pos;                 // digits typed, 0..7
extern int metaplaylist_select_flag;      // the typed number picks a playlist
extern std::atomic<int> timeout_flag;     // set by the keypad time-out callback

// --- scroll texts ---------------------------------------------------------------------
extern char title_scroll_text[340];       // 80 blanks, then the display name (or artist - title)
extern std::atomic<int> title_scroll_pos; // moved by the title scroll timer (8 Hz)
extern std::atomic<int> title_passes_left;// passes of the scrolling title still to show
extern char lcd_scroll_text[1024];        // `lcd_display_width` blanks, the name, a newline
extern std::atomic<int> lcd_scroll_pos;   // moved by the LCD scroll timer
extern std::atomic<int> lcd_refresh;      // redraw the LCD on its next update

// --- mode flags set from the command line only -----------------------------------------
extern int cd_mode;                       // "-cd": the audio-CD mode runs first
extern int lcd_enabled;                   // "-lcd"
extern int input_driver_enabled;          // "-indrv"
extern int keypadhack_enabled;            // "-keypadhack": keys through the console layer
extern int beep_at_track_start;           // "-beep"
extern int return_track_enabled;          // "-return_track": exit code = `vorn_track_number`
extern int show_playlist_number;          // "-show_playlist_number"
extern int vorn_fnfnoquit;                // "-fnfnoquit": missing files are passed over
extern int lfn_enabled;                   // long-name lookup for display names (-1 at start)
extern int id3_enabled;                   // ID3 tags read and shown (-1 at start)
extern int vorn_developer;                // "-developer": debug lines on standard output
extern int vu_peak_reset;                 // the level meter clears its peak on its next call

// --- program ---------------------------------------------------------------------------
extern char vorn_ini_file[1024];          // path of the settings file beside the program
extern const double vorn_version;         // 0.97
extern const char vorn_version_suffix[];  // "WIP 8"

// Puts everything above back to its program-start value, except `cd_mode` and
// `vorn_ini_file`, which main sets from the arguments and the program's path before
// vorn_init runs (at program start, from vorn_init, and for tests).
void vorn_state_reset();
