// Setting the CD playing mode up: the driver, the exit handler, the list of the disc's audio
// tracks and the shuffled play order.
#include "cd/cd.h"
#include "cd/cd_mode.h"

#include "core/fatal.h"
#include "core/state.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the program after a failure to grow or make a list.
[[noreturn]] void out_of_memory() {
    vorn_fatal("_vorn_cd_init(): Out of memory creating CD playlist\n");
}

}  // namespace

// Sets the driver up (or ends the program with the reason), registers the exit handler that
// stops the drive, lists the audio tracks and draws the play order; the drive then starts at
// the player's volume.
void _vorn_cd_init() {
    if (mscdex_init() == -1) {
        vorn_fatal("_vorn_cd_init(): Error initialising CD module.\n");
    }
    if (vorn_developer) std::printf("_vorn_cd_init(): CD Initialised successfully.\n");
    static bool exit_handler = false;
    if (!exit_handler) {
        std::atexit(vorn_cd_atexit);
        exit_handler = true;
    }

    int first = 0, last = 0;
    if (mscdex_get_tracks(&first, &last) == -1) {
        vorn_fatal("Unable to determine number of tracks on the CD\nCheck there is a CD inserted and the drive is\n"
                   "installed properly.\n");
    }
    if (vorn_developer) std::printf("_vorn_cd_init(): First = %d Last = %d\n", first, last);

    // A track joins when the query says audio, or when the table could not be read just then.
    int count = 0;
    for (int t = first; t <= last; ++t) {
        if (!mscdex_is_audio_track(t)) continue;
        int *grown = static_cast<int *>(std::realloc(cd_audio_tracks, sizeof(int) * static_cast<size_t>(count + 1)));
        if (!grown) out_of_memory();
        cd_audio_tracks = grown;
        cd_audio_tracks[count++] = t;
    }
    if (vorn_developer) std::printf("_vorn_cd_init(): %d of the tracks are audio.\n", count);

    cd_audio_track_count = count;
    if (count > 0) {
        std::free(cd_play_order);
        cd_play_order = static_cast<int *>(std::malloc(sizeof(int) * static_cast<size_t>(count)));
        if (!cd_play_order) out_of_memory();
        for (int i = 0; i < count; ++i) cd_play_order[i] = i;
        // One draw per entry, in order, whether or not random play is on.
        for (int k = 0; k < count; ++k) {
            const int r = std::rand() % count;
            const int swap = cd_play_order[k];
            cd_play_order[k] = cd_play_order[r];
            cd_play_order[r] = swap;
        }
    }
    cd_position = 0;
    cd_unplayable_run = 0;
    if (count == 0) {
        vorn_fatal("There are no audio tracks on the CD\n");
    }
    mscdex_set_volume(vorn_volume, vorn_volume);
    if (vorn_developer) std::printf("_vorn_cd_init(): Initialisation complete\n");
}
