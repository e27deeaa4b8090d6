// Playing, stopping, pausing and resuming: the PLAY AUDIO requests for tracks and ranges of
// tracks, and the STOP AUDIO / RESUME AUDIO rules of MSCDEX.
#include "cd/mscdex.h"

namespace {

// Stops a drive that plays (or whose status query reported an error) unless its door is open,
// then sends PLAY AUDIO: 0, or -1 when cd_error is set afterwards.
int play_sectors(int start, int count) {
    if (!(mscdex_device_status() & 1)) {
        mscdex_query_status();
        if (cd_error || (cd_request_status & MSCDEX_STATUS_BUSY)) mscdex_stop();
    }
    mscdex_send_play(start, count);
    return cd_error ? -1 : 0;
}

}  // namespace

// Plays one audio track for its length, after a fresh read of the table.
int mscdex_play_track(int track) {
    if (!mscdex_read_toc()) return -1;
    if (track < cd_first_track || track > cd_last_track) return -1;
    const cd_track &t = cd_track_table[track];
    if (!t.is_audio) return -1;
    return play_sectors(t.start, t.length);
}

// Plays from the start of `first` for the lengths of the tracks `first` to `last` added up
// (none when `first` is above `last`: a count of 0).
int mscdex_play_range(int first, int last) {
    int total = 0;
    if (!mscdex_read_toc()) return -1;
    const int low = first < last ? first : last;
    const int high = first < last ? last : first;
    if (low < cd_first_track || high > cd_last_track) return -1;
    for (int t = first; t <= last; ++t) {
        if (!cd_track_table[t].is_audio) return -1;
        total += cd_track_table[t].length;
    }
    return play_sectors(cd_track_table[first].start, total);
}

// Plays from `track` to the last track of the disc.
int mscdex_play_from(int track) {
    if (!mscdex_read_toc()) return -1;
    return mscdex_play_range(track, cd_last_track);
}

// Two STOP AUDIO requests: MSCDEX takes the first as a pause and the second as the end of the
// paused state, after which RESUME AUDIO no longer goes on.
void mscdex_stop() {
    mscdex_send_stop();
    mscdex_send_stop();
}

// Pauses with one STOP AUDIO, unless the drive already reports a pause (a second STOP would
// end the paused state).
void mscdex_pause() {
    if (mscdex_is_paused() == 1) return;
    mscdex_send_stop();
}

// Goes on after a pause.
void mscdex_resume() { mscdex_send_resume(); }
