// Settings globals: one per key of the [options] section of vorn.ini (and the command-line
// options that share them). Flags hold -1 for on and 0 for off; readers test for non-zero.
// In brackets: the program-start value where it is not 0 (off). core/options.cpp holds these
// values, in one table; vorn_init sets them, then the settings reader and the command line
// change them, in that order. A key absent from vorn.ini gives its setting this value.
#pragma once

extern int beep_pitch;                 // tone of "-beep" in Hz (300)
extern int vorn_random_play;           // key random_play: the playlist plays in its random order
extern int random_playlists;           // the meta-playlist is shuffled once at start-up
extern int continuous_play;            // a finished playlist starts again / the next is read
extern int graphical_output;           // the full-screen 320x200 visualisation
extern int graphical_text_mode;        // the graphics status page instead of the visualisation
extern int black_and_white;            // grey palettes
extern int posterize_graphics;         // posterized palettes
extern int display_track_title_times;  // passes of the scrolling title per track
extern int show_track_title;           // the scrolling title is drawn
extern int sync_to_beats;              // a detected beat changes waveform/modifier/palette
extern int current_threshold;          // key sync_threshold: index into beat_thresholds, 0..11 (5)
extern int change_zoom_method;         // a beat also changes the image modifier (on)
extern int playback_quality;           // decode steps per pass; 0 or less: whole-buffer fills (4)
extern int show_time_in_gfx_mode;      // the time is drawn over the visualisation
extern char text_scope_char[2];        // the character of lit scope cells (low byte of the key; 254)
extern int text_scope_smooth;          // the text scope level is smoothed (on)
extern int beautify_filenames;         // display names through vorn_make_title (on)
extern int show_file_info;             // the stream information line follows the track line
extern int use_gui;                    // the windowed GUI
extern int keypad_timeout;             // seconds before typed digits are taken (2)
extern int ffwd_rew_speed;             // seconds per rewind / fast-forward step (1)
extern int vol_up_down_speed;          // volume change per volume step (1)
extern int yield_cpu;                  // give up the time slice on every pass
extern int large_skip;                 // entries per previous-n / next-n step (10)
extern int scope_enabled;              // the text status line is printed (on; "-noscope" clears)
extern int show_time_remaining;        // show the remaining instead of the elapsed time

// True when the console is on the screen (neither the visualisation nor the GUI is on), so
// that messages which would disturb a graphics screen (the playlist reader's lines, the blank
// lines between playlists, the tag block) may be printed.
bool vorn_console_shown();
// True when the text screen is the player's display: neither the visualisation, the GUI nor
// the LCD is on (the track line, the status line and the help screen are printed then).
bool vorn_text_display();

// Puts every setting above back to its program-start value (at program start, from
// vorn_init, and for tests).
void vorn_options_reset();
// The program-start value of one int setting above (0 for any other int): the default of
// its key in vorn.ini.
int vorn_options_start_value(const int &setting);
// The program-start value of text_scope_char[0] as an unsigned number (254).
int vorn_options_start_scope_char();
