// The table of contents: reading it into cd_track_table, the per-track information, and the
// lookups built on it (track numbers, track kinds, the track under the head).
#include "cd/mscdex.h"

#include <cstdlib>

namespace {

// HSG sector of a Red Book position.
int hsg(int frame, int second, int minute) { return frame + 75 * second + 4500 * minute - 150; }

// Audio track information for `track` into `entry` (is_audio and start); false when the
// interrupt call failed (the entry then takes the zeros that were sent).
bool track_info_request(int track, cd_track *entry) {
    unsigned char b[7] = {11, static_cast<unsigned char>(track & 0xFF), 0, 0, 0, 0, 0};
    const bool made = mscdex_ioctl(0, b, sizeof b);
    entry->start = hsg(b[2], b[3], b[4]);
    entry->is_audio = (b[6] & 0x40) ? 0 : 1;
    return made;
}

// Frees the table.
void drop_table() {
    std::free(cd_track_table);
    cd_track_table = nullptr;
}

}  // namespace

// One track's kind and start into `entry`; nothing before the set-up.
int mscdex_track_info(int track, cd_track *entry) {
    if (cd_dos_selector == -1 || !entry) return 0;
    track_info_request(track, entry);
    return entry->is_audio;
}

// Rebuilds the table from the audio disk information and one track request per track. A
// failed interrupt call on the way is a failed read, not a table of what the blocks held.
int mscdex_read_toc() {
    drop_table();
    if (cd_dos_selector == -1) return 0;
    unsigned char b[7] = {10, 0, 0, 0, 0, 0, 0};
    if (!mscdex_ioctl(0, b, sizeof b) || cd_error) return 0;
    cd_first_track = b[1];
    cd_last_track = b[2];
    cd_track_table = static_cast<cd_track *>(std::calloc(static_cast<size_t>(cd_last_track) + 1, sizeof(cd_track)));
    if (!cd_track_table) return 0;
    for (int t = cd_first_track; t <= cd_last_track; ++t) {
        if (!track_info_request(t, &cd_track_table[t])) {
            drop_table();
            return 0;
        }
    }
    for (int t = cd_first_track; t < cd_last_track; ++t) cd_track_table[t].end = cd_track_table[t + 1].start - 1;
    cd_track_table[cd_last_track].end = hsg(b[3], b[4], b[5]);
    for (int t = cd_first_track; t <= cd_last_track; ++t)
        cd_track_table[t].length = cd_track_table[t].end - cd_track_table[t].start;
    return 1;
}

// The first and last track numbers from a fresh read of the table.
int mscdex_get_tracks(int *first, int *last) {
    if (!mscdex_read_toc()) return -1;
    if (first) *first = cd_first_track;
    if (last) *last = cd_last_track;
    return 0;
}

// Whether `track` is an audio track, from a fresh read of the table.
int mscdex_is_audio_track(int track) {
    if (!mscdex_read_toc()) return -1;
    if (track < cd_first_track || track > cd_last_track) return -1;
    return cd_track_table[track].is_audio ? 1 : 0;
}

// The drive is asked whether its door is open and whether it plays (a request that reports an
// error counts as playing); then the head is looked up in the table held (read when none is).
int mscdex_current_track() {
    if (cd_dos_selector == -1) return 0;
    if (mscdex_device_status() & 1) return 0;
    mscdex_query_status();
    if (!cd_error && !(cd_request_status & MSCDEX_STATUS_BUSY)) return 0;
    if (!cd_track_table && !mscdex_read_toc()) return 0;
    const int h = mscdex_head_location();
    for (int t = cd_first_track; t <= cd_last_track; ++t)
        if (cd_track_table[t].start <= h && h <= cd_track_table[t].end) return t;
    return 0;
}
