// The track loop: opens each file through the current engine, runs the passes (controls,
// decoding, keypad selection, GUI, time texts, meter and picture, status line, LCD), fades
// out, closes the file and chooses the next one.
#include "core/trackloop.h"

#include "controls/controls.h"
#include "core/engine.h"
#include "core/id3.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/sleep.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/statusline.h"
#include "core/timetext.h"
#include "gui/gui.h"
#include "platform/system/dosfs.h"
#include "platform/dos/dosrt.h"
#include "platform/system/speaker.h"
#include "platform/console/textsafe.h"
#include "platform/system/timer.h"
#include "platform/system/wake.h"
#include "scripts/scripts.h"
#include "vis/vis.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

// The steps at the start of every track, after a successful open.
void track_start() {
    current_file_size = dosfs::file_size(current_filename);
    audio_engine *e = audio_engine_current;
    const char *mode = e->stereo ? "stereo" : "mono";
    std::snprintf(file_info_text, sizeof file_info_text, "%dkbps/%dHz MPEG Version %d Layer %d (%s)",
                  e->bitrate, e->frequency, e->mpeg_version, e->layer, mode);
    if (vorn_track_number < 1) vorn_track_number = 1;
    if (vorn_text_display()) {
        std::string name = textsafe::printable(dosfs::get_filename(vorn_filename));
        if (show_playlist_number)
            std::printf("\n[%d] %d. %s\n", vorn_metaplaylist_entry + 1, vorn_track_number, name.c_str());
        else
            std::printf("\n%d. %s\n", vorn_track_number, name.c_str());
        if (show_file_info) std::printf("%s\n", file_info_text);
    }
    if (use_gui) {
        char text[64];
        vorn_gui_set_label(gui_info_window, gui_filename_label, vorn_filename);
        vorn_gui_set_label(gui_info_window, gui_artist_label, vorn_id3_tag.artist);
        vorn_gui_set_label(gui_info_window, gui_title_label, vorn_id3_tag.title);
        vorn_gui_set_label(gui_info_window, gui_comment_label, vorn_id3_tag.comment);
        vorn_gui_set_label(gui_info_window, gui_year_label, vorn_id3_tag.year);
        vorn_gui_set_label(gui_info_window, gui_genre_label, vorn_genre_name(vorn_id3_tag.genre));
        std::snprintf(text, sizeof text, "%dkbps / %2.1fkHz", e->bitrate, e->frequency / 1000.0);
        vorn_gui_set_label(gui_info_window, gui_rate_label, text);
        std::snprintf(text, sizeof text, "MPEG Version %d Layer %d (%s)", e->mpeg_version, e->layer, mode);
        vorn_gui_set_label(gui_info_window, gui_type_label, text);
        vorn_gui_mark_dirty(gui_info_window);
        vorn_gui_set_button_state(gui_controls_window, gui_pause_button, vorn_paused);
        vorn_gui_mark_dirty(gui_controls_window);
    }
    vorn_gfx_step_choice(-1);
    if (graphical_output) vorn_gfx_new_palette();
    track_end_flag = 0;
    vu_peak_reset = -1;
    title_passes_left = display_track_title_times;
    vorn_keypad_clear();
    std::snprintf(vorn_time, sizeof vorn_time, " 0:00");
    vorn_status_line_forget();
    if (beep_at_track_start) {
        speaker::sound(beep_pitch);
        timer::need();
        rest(1000);
        speaker::sound(0);
    }
}

// Acts on a typed number that timed out or reached seven digits. True when the track ends.
bool keypad_selection() {
    const int typed = vorn_keypad_take();
    if (std::strcmp(vorn_selection_buffer, "999999") == 0) {
        util_quit();
        return true;
    }
    int n = typed - 1;
    if (metaplaylist_select_flag) {
        if (vorn_developer) std::printf("Selecting from meta-playlist\n");
        metaplaylist_select_flag = 0;
        if (n >= 0 && n < vorn_metaplaylist_size) {
            vorn_metaplaylist_select(n);
            vorn_track_number = 0;
            // The GUI's Playlist window lists the playlist that now plays, as after the
            // playlist actions.
            vorn_gui_fill_playlist();
            return true;
        }
    } else if (n >= 0 && n < vorn_playlist_num_to_play) {
        std::snprintf(current_filename, sizeof current_filename, "%s", vorn_select_playlist_entry(n));
        selecting_track_flag = -1;
        if (vorn_developer)
            std::printf("OKAY: trackno >= 0 && trackno < vorn_playlist_num_to_play\nSelected track: %s\n",
                        textsafe::printable(current_filename).c_str());
        vorn_track_number = n + 1;
        return true;
    } else if (vorn_developer) {
        std::printf("WELL D'OH! : trackno < 0 || trackno >= vorn_playlist_num_to_play\n");
    }
    vorn_keypad_clear();
    return false;
}

// Writes the text status line: the time, the scope bar and the typed digits.
void print_status_line() {
    const char *time_text = show_time_remaining ? vorn_time_remaining : vorn_time;
    const char *digits = track_sel_pos > 0 ? vorn_selection_buffer : "      ";
    char line[128];
    std::snprintf(line, sizeof line, "%s %s %s", time_text, vorn_scope_bar, digits);
    vorn_status_line(line);
}

// One pass of the loop. True when the track must end at once (before the loop test).
bool one_pass() {
    wake::check_signal();
    vorn_sleep_poll();
    if (*jstick_actions[JSTICK_QUIT]) quit_flag = -1;
    if (use_gui) {
        char text[32];
        std::snprintf(text, sizeof text, "Track %d", vorn_track_number);
        vorn_gui_set_label(gui_controls_window, gui_track_label, text);
        std::snprintf(text, sizeof text, "%5s", show_time_remaining ? vorn_time_remaining : vorn_time);
        vorn_gui_set_label(gui_controls_window, gui_time_label, text);
        vorn_gui_mark_dirty(gui_controls_window);
    }
    if (lcd_enabled) vorn_set_play_status();
    if (vorn_poll_input(0)) return true;

    audio_engine *e = audio_engine_current;
    if (playback_quality > 0) {
        // The steps end at the first that decodes nothing: when one finds no free output
        // buffer (or the end of the stream) so would the rest, so a pass keeps its pace
        // whatever the quality is (-q 2147483647 too).
        int r = 0;
        for (int i = 0; i < playback_quality && !vorn_paused; ++i) {
            r = e->decode_frame();
            if (r < 0) {
                track_end_flag = -1;
                selecting_track_flag = 0;
            }
            if (r <= 0) break;
        }
        // Every step filled a buffer, so more may be free: the yield does not wait.
        if (r > 0) wake::skip_next();
    } else {
        if (!vorn_paused && e->fill_buffer() != 0) {
            track_end_flag = -1;
            selecting_track_flag = 0;
        }
        if (track_end_flag) return true;
    }

    if (timeout_flag || track_sel_pos > 6) {
        if (keypad_selection()) return true;
    }
    if (use_gui) {
        if (graphical_output) vorn_gui_mark_dirty(gui_vis_window);
        vorn_gui_draw();
        vorn_gui_mouse();
    }
    vorn_update_time(0);
    vorn_update_meter();
    if (vorn_text_display() && scope_enabled) print_status_line();
    if (lcd_enabled) vorn_lcd_update();
    vorn_lyrics3_pass_hook();
    if (yield_cpu) dosrt::yield();
    return false;
}

// Chooses the next file after a track ended (exits when the last playlist has run out).
void next_file() {
    if (selecting_track_flag) {
        selecting_track_flag = 0;
        return;
    }
    ++vorn_track_number;
    vorn_take_next_track();
}

// The steps at the end of every track: fade, close, and the choice of the next file.
void track_end() {
    audio_engine *e = audio_engine_current;
    // The mixer takes 0..255: a larger volume from the settings fades from 255.
    for (int v = vorn_volume > 255 ? 255 : vorn_volume; v >= 0; --v) {
        set_volume(v, -1);
        e->decode_frame();
    }
    set_volume(0, -1);
    e->fill_buffer();
    e->close(current_filename);
    keypad_timer.remove(keypad_timeout_callback);
    timeout_flag = 0;
    if (!playlist_mode || quit_flag) vorn_shutdown();
    if (vorn_developer) {
        std::printf("\n\nselecting_track_flag = %d\n\n", selecting_track_flag);
        std::printf("vorn_metaplaylist_entry = %d\nvorn_metaplaylist_size-1 = %d\n", vorn_metaplaylist_entry,
                    vorn_metaplaylist_size - 1);
        std::fflush(stdout);
    }
    next_file();
    if (vorn_console_shown()) std::printf("\n");
    vorn_prepare_track_name();
    set_volume(vorn_volume, -1);
}

// Entries that could not be played since the last track that played, by playlist and
// position: meeting one of them again means that a whole round played nothing.
std::set<std::pair<int, int>> unplayable;

// Positions in the meta-playlist's order of the playlists that gave no track since the last
// track that played (empty, or every file they name missing): one given nothing twice means
// that a whole round held no track.
std::set<int> empty_playlists;

// An entry that cannot be played (empty, unreadable, no MPEG audio): its message, then the
// next entry. When that entry is one that failed already since a track last played, no entry
// of the round can be played, and the program ends as when the last playlist has run out
// (so that continuous play cannot cycle through broken files for ever).
void skip_unplayable() {
    std::printf("Error: File '%s' could not be played.\n", textsafe::printable(current_filename).c_str());
    std::fflush(stdout);
    unplayable.insert({vorn_metaplaylist_entry, vorn_playlist_entry});
    next_file();
    if (unplayable.count({vorn_metaplaylist_entry, vorn_playlist_entry})) std::exit(-1);
    vorn_prepare_track_name();
}

}  // namespace

// Takes the next track of the playlists into `current_filename`. A playlist that has run out
// hands over to the next playlist file; one that gives no track at all (empty, or all its
// files missing) is passed over like a file that cannot be played, with or without
// continuous play, so the playlists after it still play. The program ends (exit -1) when
// the last playlist has run out without continuous play, or when a whole round of the
// meta-playlist gave no track.
void vorn_take_next_track() {
    for (;;) {
        const char *p = vorn_get_next_playlist_filename();
        if (!p) {
            vorn_track_number = 1;
            if (!empty_playlists.insert(vorn_metaplaylist_entry).second) std::exit(-1);
            // With continuous play the next call reads the next playlist file itself (the
            // first again after the last).
            if (continuous_play && vorn_metaplaylist_size > 0) continue;
            if (vorn_metaplaylist_entry >= vorn_metaplaylist_size - 1) std::exit(-1);
            vorn_metaplaylist_select(vorn_metaplaylist_entry + 1);
            vorn_gui_fill_playlist();
            continue;
        }
        std::snprintf(current_filename, sizeof current_filename, "%s", p);
        if (vorn_is_track_name(current_filename)) return;
    }
}

// The LCD's status text for play or pause.
void vorn_set_play_status() {
    if (!vorn_paused) {
        std::snprintf(vorn_status, sizeof vorn_status, "PLAY%c \n", lcd_play_symbol);
        vorn_state = 0;
    } else {
        std::snprintf(vorn_status, sizeof vorn_status, "PAUSE \n");
        vorn_state = 1;
    }
}

// The display name (the file-name part, made a title when beautify_filenames is on), the
// scroll texts and the ID3 tag of `current_filename`.
void vorn_prepare_track_name() {
    // A '#' is part of the name ("Track #1.mp3"): cutting there, as the DOS library's
    // datafile paths had it, would show a file as "1".
    std::snprintf(vorn_filename, sizeof vorn_filename, "%s", dosfs::get_filename(current_filename));
    if (beautify_filenames) {
        // The long name may take all 255 characters the display name holds.
        if (lfn_enabled) dosfs::long_name(current_filename, vorn_filename, sizeof vorn_filename);
        vorn_make_title(vorn_filename);
    }
    std::snprintf(title_scroll_text, sizeof title_scroll_text, "%80s%s ", "", vorn_filename);
    std::snprintf(lcd_scroll_text, sizeof lcd_scroll_text, "%*c%s\n", lcd_display_width, ' ', vorn_filename);
    lcd_scroll_pos = 0;
    title_scroll_pos = 0;
    vorn_show_id3(current_filename);
    vorn_lyrics3_track_hook(current_filename);
}

void vorn_track_loop() {
    for (;;) {
        if (!audio_engine_current->open(current_filename)) {
            // Without a playlist (no file was named) or after a quit the open that fails
            // ends play; a playlist goes on with its next entry.
            if (!playlist_mode || quit_flag) break;
            skip_unplayable();
            continue;
        }
        unplayable.clear();
        empty_playlists.clear();
        track_start();
        while (!track_end_flag && !quit_flag) {
            if (one_pass()) break;
        }
        track_end();
    }
    vorn_shutdown();
}
