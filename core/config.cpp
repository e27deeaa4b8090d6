// The [options] section of vorn.ini (and [sound] digi_volume): the player's own settings,
// read once before the command line so that its options override them.
#include "core/config.h"

#include "controls/controls.h"
#include "core/engine.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "vis/vis.h"

#include <allegro.h>
#include <cstdio>

namespace {

const char options_section[] = "[options]";

// The work buffer of boolean and number-text keys; a longer value is cut to its width,
// which leaves no on- or off-word and so changes no flag.
char work[256];

// Copies the key's value into the work buffer, "" when its value is empty; null when the
// key is absent.
const char *read_text(const char *key) {
    const char *v = get_config_string(options_section, key, nullptr);
    if (!v) {
        if (!vorn_config_has_key(options_section, key)) return nullptr;
        v = "";
    }
    vorn_copy_text(work, sizeof work, v);
    return work;
}

// True when the text is one of the on-words / off-words, in any letter case.
bool on_word(const char *t) {
    return dosfs::iequal(t, "YES") || dosfs::iequal(t, "ON") || dosfs::iequal(t, "TRUE") ||
           dosfs::iequal(t, "1");
}
bool off_word(const char *t) {
    return dosfs::iequal(t, "NO") || dosfs::iequal(t, "OFF") || dosfs::iequal(t, "FALSE") ||
           dosfs::iequal(t, "0");
}

// A boolean key: an off-word clears the flag, an on-word sets it, anything else (an empty
// value too) leaves it; an absent key gives the flag its program-start value.
void read_flag(const char *key, int &flag) {
    const char *t = read_text(key);
    if (!t)
        flag = vorn_options_start_value(flag);
    else if (off_word(t))
        flag = 0;
    else if (on_word(t))
        flag = -1;
}

// An on-word boolean key: true only for an on-word (an absent key reads "no").
bool read_on_word(const char *key) {
    const char *t = read_text(key);
    return t && on_word(t);
}

// A number-text key: decimal up to the first non-digit, 0 for a text without digits; an
// absent key gives the program-start value of `setting`.
int read_number(const char *key, const int &setting) {
    const char *t = read_text(key);
    return t ? vorn_number_text(t) : vorn_options_start_value(setting);
}

// An integer key through the library's reader (decimal, 0x hexadecimal, 0 octal); an absent
// or empty key gives the program-start value of `setting`.
int read_int(const char *key, const int &setting) {
    return get_config_int(options_section, key, vorn_options_start_value(setting));
}

}  // namespace

// Looks the key up in the section's entry list: Allegro's get_config_string gives the
// default for an empty value as well, so only the list tells an empty value from no entry.
bool vorn_config_has_key(const char *section, const char *key) {
    const char **names = nullptr;
    const int n = list_config_entries(section, &names);
    bool found = false;
    for (int i = 0; i < n && !found; ++i) found = names[i] && dosfs::iequal(names[i], key);
    if (names) free_config_entries(&names);
    return found;
}

// Reads the keys in their fixed order, then the visualisation's sections; -1 when
// display_menu asks for the options menu. The default of an absent key is its setting's
// program-start value (core/options.cpp), so each default is written in one place only.
int vorn_read_config() {
    vorn_select_settings();

    vorn_volume = get_config_int("[sound]", "digi_volume", vorn_volume);
    beep_pitch = read_int("beep_pitch", beep_pitch);
    read_flag("random_play", vorn_random_play);
    read_flag("random_playlists", random_playlists);
    read_flag("graphical_output", graphical_output);
    read_flag("graphical_text_mode", graphical_text_mode);
    read_flag("black_and_white", black_and_white);

    display_track_title_times =
        read_number("display_track_title_times", display_track_title_times);
    title_passes_left = display_track_title_times;
    // Not a default: the title is off from program start until the settings are read, and
    // reading them turns it on whatever display_track_title_times says.
    show_track_title = -1;

    read_flag("sync_to_beats", sync_to_beats);
    const int threshold = read_number("sync_threshold", current_threshold);
    current_threshold = threshold < 0 ? 0 : (threshold > 10 ? 10 : threshold);
    read_flag("change_zoom_method", change_zoom_method);

    // A requested number of tracks; an absent key, an empty text, a negative number or one
    // above the playlist's size gives the size (every playlist read sets it to the size again).
    const char *to_play_text = read_text("tracks_to_play");
    const int to_play = to_play_text ? vorn_number_text(to_play_text) : -1;
    vorn_playlist_num_to_play =
        (!to_play_text || !to_play_text[0] || to_play < 0 || to_play > vorn_playlist_size)
            ? vorn_playlist_size
            : to_play;

    playback_quality = read_number("playback_quality", playback_quality);
    const int menu = read_on_word("display_menu") ? -1 : 0;
    if (read_on_word("display_version"))
        std::printf("VORN version %1.2f (%s - %s)\n\n", vorn_version, __DATE__, __TIME__);

    read_flag("continuous_play", continuous_play);
    // Not a setting of the table: an absent key gives 0, the record's start value.
    if (audio_engine_current) read_flag("surround_sound", audio_engine_current->surround);
    read_flag("show_time_in_gfx_mode", show_time_in_gfx_mode);
    const int scope_char =
        get_config_int(options_section, "text_scope_char", vorn_options_start_scope_char());
    text_scope_char[0] = static_cast<char>(scope_char & 0xFF);
    text_scope_char[1] = '\0';
    read_flag("text_scope_smooth", text_scope_smooth);
    read_flag("beautify_filenames", beautify_filenames);
    read_flag("show_file_info", show_file_info);
    read_flag("use_gui", use_gui);
    read_flag("posterize_graphics", posterize_graphics);
    keypad_timeout = read_int("keypad_timeout", keypad_timeout);
    ffwd_rew_speed = read_int("ffwd_rew_speed", ffwd_rew_speed);
    vol_up_down_speed = read_int("vol_up_down_speed", vol_up_down_speed);
    if (read_on_word("start_paused")) util_pause();
    if (read_on_word("yield_cpu")) yield_cpu = -1;
    large_skip = read_int("large_skip", large_skip);

    vorn_gfx_read_config();
    return menu;
}
