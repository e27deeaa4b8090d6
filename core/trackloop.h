// The track loop (core/trackloop.cpp): each file opened through the current engine, its
// passes, its end and the choice of the next file.
#pragma once

// Builds the display name, the scroll texts and the tag of `current_filename`.
void vorn_prepare_track_name();
// Sets vorn_status and vorn_state for the LCD at every pass: "PLAY" with the LCD's play
// symbol (state 0), or "PAUSE" (state 1) while paused. The track loop and the CD loop use it.
void vorn_set_play_status();
// Takes the next track of the playlists into `current_filename`, passing over playlists
// that give no track; exits with -1 when the last playlist has run out (without continuous
// play) or a whole round of playlists gave no track. Start-up and the track loop use it.
void vorn_take_next_track();
// The track loop; never returns.
[[noreturn]] void vorn_track_loop();
