// Track and playlist actions: previous, next, jumps by several tracks, previous and next
// playlist of the meta-playlist, and quit.
#include "controls/controls.h"

#include "cd/cd.h"
#include "core/numtext.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/state.h"
#include "gui/gui.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

namespace {

// Drops the typed digits, their playlist mark and their time-out.
void erase_selection() {
    keypad_timer.remove(keypad_timeout_callback);
    vorn_keypad_clear();
}

// Makes the position `delta` (1 or -1) away in the play order current: the track number
// moves with it and its file becomes the one to play next.
void step_entry(int delta) {
    vorn_track_number += delta;
    vorn_copy_text(current_filename, sizeof current_filename,
                   vorn_select_playlist_entry(vorn_playlist_entry + delta));
}

// The file an action chose plays next: the current track ends. Result -1.
int play_chosen() {
    selecting_track_flag = -1;
    track_end_flag = -1;
    return -1;
}

// Makes the playlist file at meta-playlist position `to` current, the next track its first
// entry, and shows it in the GUI.
void load_playlist(int to) {
    vorn_metaplaylist_select(to);
    vorn_track_number = 0;
    vorn_gui_fill_playlist();
}

}  // namespace

// Ends play after this pass.
int util_quit() {
    quit_flag = -1;
    return -1;
}

// Erases typed digits if there are any; otherwise goes back one entry of the play order.
int util_previous_track() {
    lcd_refresh = -1;
    if (track_sel_pos > 0) {
        erase_selection();
        return 0;
    }
    if (cd_mode) {
        vorn_cd_previous_track();
        return -1;
    }
    if (vorn_playlist_entry <= 0) return 0;
    step_entry(-1);
    return play_chosen();
}

// Confirms typed digits at once; otherwise ends the track so that the next one plays.
int util_next_track() {
    if (track_sel_pos > 0) {
        keypad_timer.remove(keypad_timeout_callback);
        timeout_flag = -1;
        return 0;
    }
    if (cd_mode)
        vorn_cd_next_track();
    else
        track_end_flag = -1;
    return -1;
}

// Goes back up to large_skip entries (each passed entry counts as played).
int util_previous_n_tracks() {
    if (cd_mode) {
        std::printf("\n\nThis feature has not been implemented\n");
        return 0;
    }
    for (int i = 0; i < large_skip && vorn_playlist_entry > 0; ++i) step_entry(-1);
    return play_chosen();
}

// Goes forward up to large_skip entries, not past the last one to play.
int util_next_n_tracks() {
    if (cd_mode) {
        std::printf("\n\nThis feature has not been implemented\n");
        return 0;
    }
    for (int i = 0; i < large_skip && vorn_playlist_entry < vorn_playlist_num_to_play - 1; ++i) step_entry(1);
    return play_chosen();
}

// Reads the next playlist file of the meta-playlist (the first after the last with
// continuous play). With no playlist file at all there is nothing to read.
int util_next_playlist() {
    if (cd_mode) return 0;
    lcd_refresh = -1;
    if (vorn_metaplaylist_size <= 0 || !vorn_metaplaylist) return 0;
    if (vorn_metaplaylist_entry >= vorn_metaplaylist_size - 1 && !continuous_play) return 0;
    int to = vorn_metaplaylist_entry + 1;
    if (to >= vorn_metaplaylist_size || to < 0) to = 0;
    load_playlist(to);
    return -1;
}

// Reads the previous playlist file of the meta-playlist; none before the first.
int util_previous_playlist() {
    if (cd_mode) return 0;
    lcd_refresh = -1;
    if (vorn_metaplaylist_size <= 0 || !vorn_metaplaylist) return 0;
    if (vorn_metaplaylist_entry <= 0) return 0;
    int to = vorn_metaplaylist_entry - 1;
    if (to >= vorn_metaplaylist_size) to = vorn_metaplaylist_size - 1;
    load_playlist(to);
    return -1;
}
