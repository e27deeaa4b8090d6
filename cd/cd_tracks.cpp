// The CD playing mode's track moves, its clock and its exit handler.
#include "cd/cd.h"
#include "cd/cd_mode.h"

#include "core/options.h"
#include "core/state.h"
#include "platform/system/wake.h"

#include <atomic>

// The CD track at cd_position in the order in use; 0 while the position lies outside the list
// (between a move and the advance that follows it).
int vorn_cd_current_track() {
    if (!cd_audio_tracks || cd_position < 0 || cd_position >= cd_audio_track_count) return 0;
    if (vorn_random_play) return cd_play_order ? cd_audio_tracks[cd_play_order[cd_position]] : 0;
    return cd_audio_tracks[cd_position];
}

// Sets the position two below the entry to play before the current one, so that the advance
// at the track end lands on it: the last entry before the first, the same one with a single
// track. Called again before the loop advances (an input script can do that), it steps back
// further, always to an entry of the list.
void vorn_cd_previous_track() {
    const int count = cd_audio_track_count;
    if (cd_position == 0) cd_position = count;
    cd_position -= 2;
    if (count > 0) {
        const int land = ((cd_position + 1) % count + count) % count;
        cd_position = land - 1;
    }
    track_end_flag = 1;
}

// Ends the track; at the last entry without continuous play the mode ends with it.
void vorn_cd_next_track() {
    if (cd_position == cd_audio_track_count - 1 && !continuous_play) quit_flag = 1;
    track_end_flag = 1;
}

// Counts one second of the current CD track (Allegro's timer thread). Allegro's timer calls a
// callback once for every period that has passed by the wall clock: after the player was
// stopped (Ctrl+Z, SIGSTOP) and continued, the seconds it stood still arrive at once, back to
// back, while the disc stood still as well. A tick that comes much later than a second after
// the one before (the first of such a burst) or much sooner (the others) is not counted, so
// the clock goes on from where it stopped.
void vorn_cd_tick() {
    static std::atomic<long long> last_tick_ms{-1};
    const long long now = wake::now_ms();
    const long long last = last_tick_ms.exchange(now);
    if (last >= 0 && (now - last < 250 || now - last >= 1500)) return;
    ++cd_seconds;
    wake::notify();
}
// End marker of vorn_cd_tick.
void vorn_cd_tick_end() {}

// Leaves the drive stopped at full volume, and the driver's memory released.
void vorn_cd_atexit() {
    mscdex_stop();
    mscdex_set_volume(255, 255);
    mscdex_exit();
}
