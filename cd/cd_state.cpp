// Every global of the audio-CD subsystem, the driver's and the playing mode's, and the routine
// that gives them their program-start values (before main, from vorn_init, and for tests).
#include "cd/cd.h"
#include "cd/cd_mode.h"

#include <cstdlib>

// Driver.
int cd_drive;
int cd_first_track;
int cd_last_track;
cd_track *cd_track_table;
int cd_dos_segment;
int cd_dos_selector;
int cd_request_status;
int cd_error;

// Playing mode.
int *cd_audio_tracks;
int cd_audio_track_count;
int *cd_play_order;
int cd_position;
int cd_remembered_seconds;
int cd_track_heard;
int cd_track_unplayable;
int cd_unplayable_run;
std::atomic<int> cd_seconds;

// Frees the table and the lists and sets every global to its program-start value.
void vorn_cd_reset() {
    std::free(cd_track_table);
    std::free(cd_audio_tracks);
    std::free(cd_play_order);
    cd_track_table = nullptr;
    cd_audio_tracks = nullptr;
    cd_play_order = nullptr;
    cd_drive = cd_first_track = cd_last_track = 0;
    cd_dos_segment = cd_dos_selector = -1;
    cd_request_status = cd_error = 0;
    cd_audio_track_count = cd_position = cd_remembered_seconds = 0;
    cd_track_heard = cd_track_unplayable = cd_unplayable_run = 0;
    cd_seconds = 0;
}

namespace {
// The subsystem's state holds its program-start values before main runs.
[[maybe_unused]] const bool cd_at_start = (vorn_cd_reset(), true);
}  // namespace
