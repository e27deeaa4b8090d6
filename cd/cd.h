// The audio-CD mode as the rest of the player sees it: the mode itself, the track actions it
// takes over, its clock, and the driver requests the volume and pause actions send in CD mode.
// Defined in cd/: cd_loop.cpp (vorn_cd_play), cd_tracks.cpp (the track actions and the clock),
// cd_state.cpp (the state and vorn_cd_reset); the driver in the mscdex_*.cpp files (cd/mscdex.h).
#pragma once

#include "cd/mscdex.h"

#include <atomic>

extern std::atomic<int> cd_seconds;   // the CD clock: seconds since the current CD track began

// Plays the audio tracks of the disc until quit_flag is set (the program ends with -1 when
// the drive or the disc cannot be used).
void vorn_cd_play();
// End the current CD track and move to the previous / next entry of the play order.
void vorn_cd_previous_track();
void vorn_cd_next_track();
// Puts the subsystem's state back to its program-start values: the clock at 0, no track list
// or play order, the driver with no table, no block and no status (the heap arrays are freed;
// the conventional-memory block is not: it goes with mscdex_exit, or with the emulated memory).
void vorn_cd_reset();
