// The CD playing mode's own state and steps, shared by its files (cd/cd_state.cpp, cd_init.cpp,
// cd_tracks.cpp, cd_loop.cpp) and its tests; each section names the file that defines it.
#pragma once

// --- mode state (cd/cd_state.cpp) --------------------------------------------------------
extern int *cd_audio_tracks;       // CD track numbers taken as audio, in increasing order
extern int cd_audio_track_count;   // entries of cd_audio_tracks
extern int *cd_play_order;         // a permutation of 0 .. count - 1, drawn once at start
extern int cd_position;            // index into cd_audio_tracks (disc order) or cd_play_order
extern int cd_remembered_seconds;  // the clock's value the loop puts back while paused
extern int cd_track_heard;         // the drive was seen playing the current track
extern int cd_track_unplayable;    // the current track ended before the drive played it
extern int cd_unplayable_run;      // tracks in a row that ended so

// Sets the driver up and builds the track list and play order; ends the program on failure.
void _vorn_cd_init();
// The CD track number at cd_position in the order in use (vorn_random_play).
int vorn_cd_current_track();
// Exit handler: stops the drive, sets its volume to full and releases the driver.
void vorn_cd_atexit();
// Timer callback, once a second: counts cd_seconds. Followed by its end marker.
void vorn_cd_tick();
void vorn_cd_tick_end();
// Acts on a typed number that timed out or reached seven digits: true when it selects a
// track (which then ends the current one), false when it was dropped.
bool vorn_cd_keypad_selection();
// One pass of the CD loop; true when the current track ends.
bool vorn_cd_pass();
// The start of the track at cd_position: names, texts, the beep, the clock and PLAY AUDIO.
void vorn_cd_track_start();
// The end of the current track: the drive stopped and the position advanced; true when the
// mode ends (quit_flag is set): after the last track without continuous play, or when a whole
// round of tracks ended before the drive played any of them (each said "could not be
// played"), so that continuous play never cycles through a disc that plays nothing.
bool vorn_cd_track_end();
