// The audio-CD mode as the rest of the player sees it (cd/stubs.cpp until the mode is built).
#pragma once

#include <atomic>

extern std::atomic<int> cd_seconds;   // the CD clock's count of seconds

// Plays the CD until quit_flag is set.
void vorn_cd_play();
// End the current CD track and move to the previous / next one.
void vorn_cd_previous_track();
void vorn_cd_next_track();
// Drive requests used by the actions in CD mode.
void mscdex_set_volume(int left, int right);
void mscdex_pause();
void mscdex_resume();
// Puts the CD mode's state back to its program-start values (the clock at 0).
void vorn_cd_reset();
