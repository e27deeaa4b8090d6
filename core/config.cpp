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
#include "platform/dosfs.h"
#include "vis/vis.h"

#include <allegro.h>
#include <cstdio>

namespace {

const char options_section[] = "[options]";

// The work buffer of boolean and number-text keys; a longer value is cut to its width,
// which leaves no on- or off-word and so changes no flag.
char work[256];

// True when [options] holds an entry for `key`, its value empty or not. Allegro's
// get_config_string gives the default for an empty value as well, so the entry list tells
// the two apart.
bool has_key(const char *key) {
    const char **names = nullptr;
    int n = list_config_entries(options_section, &names);
    bool found = false;
    for (int i = 0; i < n && !found; ++i) found = dosfs::iequal(names[i], key);
    free_config_entries(&names);
    return found;
}

// Copies the key's value into the work buffer: the default when the key is absent, ""
// when its value is empty.
const char *read_text(const char *key, const char *def) {
    const char *v = get_config_string(options_section, key, nullptr);
    if (!v) v = has_key(key) ? "" : def;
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

// A boolean key: an off-word clears the flag, an on-word sets it, anything else leaves it.
void read_flag(const char *key, const char *def, int &flag) {
    const char *t = read_text(key, def);
    if (off_word(t))
        flag = 0;
    else if (on_word(t))
        flag = -1;
}

// An on-word boolean key: true only for an on-word.
bool read_on_word(const char *key, const char *def) { return on_word(read_text(key, def)); }

// A number-text key: decimal up to the first non-digit, 0 for a text without digits.
int read_number(const char *key, const char *def) { return vorn_number_text(read_text(key, def)); }

// An integer key through the library's reader (decimal, 0x hexadecimal, 0 octal).
int read_int(const char *key, int def) { return get_config_int(options_section, key, def); }

}  // namespace

// Reads the keys in their fixed order, then the visualisation's sections; -1 when
// display_menu asks for the options menu.
int vorn_read_config() {
    vorn_select_settings();

    vorn_volume = get_config_int("[sound]", "digi_volume", vorn_volume);
    beep_pitch = read_int("beep_pitch", 300);
    read_flag("random_play", "no", vorn_random_play);
    read_flag("random_playlists", "no", random_playlists);
    read_flag("graphical_output", "no", graphical_output);
    read_flag("graphical_text_mode", "no", graphical_text_mode);
    read_flag("black_and_white", "no", black_and_white);

    display_track_title_times = read_number("display_track_title_times", "0");
    title_passes_left = display_track_title_times;
    show_track_title = -1;

    read_flag("sync_to_beats", "no", sync_to_beats);
    int threshold = read_number("sync_threshold", "5");
    current_threshold = threshold < 0 ? 0 : (threshold > 10 ? 10 : threshold);
    read_flag("change_zoom_method", "yes", change_zoom_method);

    // A requested number of tracks; an empty text, a negative number or one above the
    // playlist's size gives the size (every playlist read sets it to the size again).
    read_text("tracks_to_play", "-1");
    int to_play = vorn_number_text(work);
    vorn_playlist_num_to_play =
        (work[0] == '\0' || to_play < 0 || to_play > vorn_playlist_size) ? vorn_playlist_size
                                                                         : to_play;

    playback_quality = read_number("playback_quality", "4");
    const int menu = read_on_word("display_menu", "no") ? -1 : 0;
    if (read_on_word("display_version", "no"))
        std::printf("VORN version %1.2f (%s - %s)\n\n", vorn_version, __DATE__, __TIME__);

    read_flag("continuous_play", "no", continuous_play);
    if (audio_engine_current) read_flag("surround_sound", "no", audio_engine_current->surround);
    read_flag("show_time_in_gfx_mode", "no", show_time_in_gfx_mode);
    text_scope_char[0] = static_cast<char>(read_int("text_scope_char", 254) & 0xFF);
    text_scope_char[1] = '\0';
    read_flag("text_scope_smooth", "yes", text_scope_smooth);
    read_flag("beautify_filenames", "yes", beautify_filenames);
    read_flag("show_file_info", "no", show_file_info);
    read_flag("use_gui", "no", use_gui);
    read_flag("posterize_graphics", "no", posterize_graphics);
    keypad_timeout = read_int("keypad_timeout", 2);
    ffwd_rew_speed = read_int("ffwd_rew_speed", 1);
    vol_up_down_speed = read_int("vol_up_down_speed", 1);
    if (read_on_word("start_paused", "no")) util_pause();
    if (read_on_word("yield_cpu", "no")) yield_cpu = -1;
    large_skip = read_int("large_skip", 10);

    vorn_gfx_read_config();
    return menu;
}
