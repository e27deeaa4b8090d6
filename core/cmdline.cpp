// The command line: options set flags and values or act at once; MP3 and MP2 arguments
// become the tracks of the current playlist, M3U and PLS arguments the entries of the
// meta-playlist.
#include "core/cmdline.h"

#include "controls/controls.h"
#include "core/engine.h"
#include "core/fatal.h"
#include "core/meter.h"
#include "core/numtext.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/sleep.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "scripts/scripts.h"
#include "platform/console/textsafe.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What the option pass has seen that acts only after it.
bool menu_asked;  // "-m"/"-menu"
bool gui_asked;   // "-gui"

// Keeps a beat-threshold index inside 0..10.
int bounded_threshold(int n) { return n < 0 ? 0 : (n > 10 ? 10 : n); }

// Handlers of the options that do more than set a flag; `value` is the next argument, or
// the option's own text when it is the last one (which reads as the number 0).

// "-p N": a requested number of tracks to play, lowered to the playlist's size. Every
// playlist read sets the number to the size again, so only the options menu limits play.
void opt_play(const char *value) {
    int n = vorn_number_text(value);
    vorn_playlist_num_to_play = n > vorn_playlist_size ? vorn_playlist_size : n;
}
// "-skip N": the start offset of a playlist; an offset counts entries, so a negative
// number counts as 0.
void opt_skip(const char *value) {
    int n = vorn_number_text(value);
    vorn_playlist_skip = n < 0 ? 0 : n;
}
// "-s [N]": beat sync on; a following number (or exactly "0") also sets the threshold.
void opt_sync_to_beats(const char *value) {
    sync_to_beats = -1;
    int n = vorn_number_text(value);
    if (n != 0 || std::strcmp(value, "0") == 0) {
        current_threshold = bounded_threshold(n);
        if (vorn_developer)
            std::printf("\ncurrent_threshold set to %d by commandline argument (-s).\n",
                        current_threshold);
    }
}
// "-q N": decode steps per pass, unbounded.
void opt_quality(const char *value) {
    playback_quality = vorn_number_text(value);
    if (vorn_developer)
        std::printf("\nQuality set to %d by commandline argument.\n", playback_quality);
}
// "-n N": passes of the scrolling title per track; the title is shown.
void opt_name(const char *value) {
    display_track_title_times = vorn_number_text(value);
    title_passes_left = display_track_title_times;
    show_track_title = -1;
}
// "-t N": the beat threshold, kept inside 0..10; beat sync itself is not changed.
void opt_threshold(const char *value) { current_threshold = bounded_threshold(vorn_number_text(value)); }
// "-m": the options menu is shown before play.
void opt_menu(const char *) { menu_asked = true; }
// "-v": the version line with the build date and time; parsing goes on.
void opt_version(const char *) {
    std::printf("\nVORN version %1.2f %s (%s - %s)\n\n", vorn_version, vorn_version_suffix,
                __DATE__, __TIME__);
}
// "-surround": surround on in the engine chosen by the settings.
void opt_surround(const char *) {
    if (audio_engine_current) audio_engine_current->surround = -1;
}
// "-keypadhack": keys come through the console; Allegro's keyboard handler goes at once.
void opt_keypadhack(const char *) {
    keypadhack_enabled = -1;
    remove_keyboard();
}
// "-beatsync F": a beat multiplier of the user's own in slot 11, chosen at once.
void opt_beatsync(const char *value) {
    float f = static_cast<float>(vorn_real_text(value));
    beat_thresholds[11] = f;
    current_threshold = 11;
    sync_to_beats = -1;
    if (vorn_developer) std::printf("User manual beat sync: %f\n", static_cast<double>(f));
}
// "-indrv": the input-driver script is loaded and initialised at once.
void opt_indrv(const char *) {
    input_driver_enabled = -1;
    vorn_input_driver_start();
}
// "-fnfnoquit": missing files are passed over instead of ending the program.
void opt_fnfnoquit(const char *) {
    vorn_fnfnoquit = -1;
    if (vorn_developer) std::printf("Using -fnfnoquit option.\n");
}
// "-gui": the GUI is switched on once the option pass is over.
void opt_gui(const char *) {
    gui_asked = true;
    if (vorn_developer) std::printf("Using gui.\n");
}
// "-paused": toggles the pause at once (a second toggle after start_paused).
void opt_paused(const char *) {
    if (vorn_developer) std::printf("Starting paused.\n");
    util_pause();
}
// "-remaining": the remaining time is shown instead of the elapsed time.
void opt_remaining(const char *) {
    show_time_remaining = -1;
    if (vorn_developer)
        std::printf("Displaying time remaining rather than time elapsed.\n");
}
// "-sleep N": the sleep timer starts at once with N minutes.
void opt_sleep(const char *value) { vorn_sleep_init(vorn_number_text(value)); }

// One option: its short and long spelling (the long one may be null) and what it does:
// store `value` in `flag`, or, when `act` is set, run it with the option's value.
struct option_row {
    const char *short_name;
    const char *long_name;
    int *flag;
    int value;
    void (*act)(const char *value);
};

// The options in the order they are compared.
const option_row option_table[] = {
    {"-c", "-continuous", &continuous_play, -1, nullptr},
    {"-r", "-random", &vorn_random_play, -1, nullptr},
    {"-rp", "-randomplaylists", &random_playlists, -1, nullptr},
    {"-p", "-play", nullptr, 0, opt_play},
    {"-skip", nullptr, nullptr, 0, opt_skip},
    {"-g", "-graphics", &graphical_output, -1, nullptr},
    {"-s", "-sync_to_beats", nullptr, 0, opt_sync_to_beats},
    {"-q", "-quality", nullptr, 0, opt_quality},
    {"-bnw", "-black_and_white", &black_and_white, -1, nullptr},
    {"-n", "-name", nullptr, 0, opt_name},
    {"-t", "-threshold", nullptr, 0, opt_threshold},
    {"-m", "-menu", nullptr, 0, opt_menu},
    {"-v", "-version", nullptr, 0, opt_version},
    {"-z", "-zoomchange", &change_zoom_method, 0, nullptr},
    {"-noid3", nullptr, &id3_enabled, 0, nullptr},
    {"-noscope", nullptr, &scope_enabled, 0, nullptr},
    {"-surround", nullptr, nullptr, 0, opt_surround},
    {"-keypadhack", nullptr, nullptr, 0, opt_keypadhack},
    {"-beatsync", nullptr, nullptr, 0, opt_beatsync},
    {"-lcd", nullptr, &lcd_enabled, -1, nullptr},
    {"-indrv", nullptr, nullptr, 0, opt_indrv},
    {"-beep", nullptr, &beep_at_track_start, -1, nullptr},
    {"-fnfnoquit", nullptr, nullptr, 0, opt_fnfnoquit},
    {"-gui", nullptr, nullptr, 0, opt_gui},
    {"-paused", nullptr, nullptr, 0, opt_paused},
    {"-remaining", nullptr, nullptr, 0, opt_remaining},
    {"-sleep", nullptr, nullptr, 0, opt_sleep},
    {"-yield", nullptr, &yield_cpu, -1, nullptr},
    {"-return_track", nullptr, &return_track_enabled, -1, nullptr},
    {"-nolfn", nullptr, &lfn_enabled, 0, nullptr},
    {"-show_playlist_number", nullptr, &show_playlist_number, -1, nullptr},
};

// Prints a fatal command-line error about a file name (in its safe form) and ends the program.
[[noreturn]] void fatal_name(const char *format, const char *name) {
    vorn_fatal(format, textsafe::printable(name).c_str());
}

// Stores the existing MP3 and MP2 arguments, in argument order, in a playlist allocated at
// once for all of them. A missing file (or one whose name does not fit an entry) ends the
// program unless "-fnfnoquit" was given, which passes it over.
void store_tracks(int argc, char **argv) {
    if (vorn_developer) std::printf("Reading MP3 files from command line\n");
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (!vorn_is_track_name(argv[i])) continue;
        ++count;
        if (vorn_developer) std::printf("Verified: %s\n", textsafe::printable(argv[i]).c_str());
    }
    if (count == 0) return;

    std::size_t bytes = static_cast<std::size_t>(count) * sizeof(playlist_entry);
    if (vorn_developer)
        std::printf("*.MP3 : VORN is about to allocate %lu bytes for playlist.\n",
                    static_cast<unsigned long>(bytes));
    if (!vorn_playlist_allocate(count)) vorn_fatal("main(): Out of memory whilst allocating playlist\n\n");
    playlist_mode = -1;

    for (int i = 1; i < argc; ++i) {
        const char *name = argv[i];
        if (!vorn_is_track_name(name)) continue;
        const bool fits = std::strlen(name) < static_cast<std::size_t>(playlist_filename_size);
        if (fits && dosfs::exists(name)) {
            if (vorn_developer) std::printf("*.MP3 : (%d) Adding %s\n", i, textsafe::printable(name).c_str());
            vorn_playlist_add_entry(name);
            vorn_playlist_entry_hook(name, &vorn_playlist[vorn_playlist_size - 1]);
        } else if (!vorn_fnfnoquit) {
            if (vorn_developer) std::printf("vorn_fnfnoquit = FALSE\n");
            if (!fits) fatal_name("Error: File name '%s' is too long.\n\n", name);
            fatal_name("Error: File '%s' does not exist.\n\n", name);
        }
    }
}

}  // namespace

// Parses the arguments: the developer pre-scan, the option pass, the tracks and the
// playlist files; -1 when the options menu was asked for.
int vorn_parse_commandline(int argc, char **argv) {
    menu_asked = false;
    gui_asked = false;

    for (int i = 1; i < argc; ++i) {
        if (!dosfs::iequal(argv[i], "-developer")) continue;
        std::printf("\n** VORN IS RUNNING IN DEVELOPER MODE **\n");
        std::printf("Allegro version: %s\n", allegro_id);
        vorn_developer = -1;
    }
    if (vorn_developer) std::printf("Processing commandline...\n");

    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (vorn_developer) std::printf("  option or file: %s\n", textsafe::printable(arg).c_str());
        const char *value = (i + 1 < argc) ? argv[i + 1] : arg;
        for (const option_row &o : option_table) {
            if (std::strcmp(arg, o.short_name) == 0 ||
                (o.long_name && std::strcmp(arg, o.long_name) == 0)) {
                if (o.act)
                    o.act(value);
                else
                    *o.flag = o.value;
                break;
            }
        }
    }
    if (vorn_developer) std::printf("All arguments parsed\n");
    if (gui_asked) {
        if (vorn_developer) std::printf("GUI option enabled\n");
        use_gui = -1;
    }

    store_tracks(argc, argv);
    vorn_playlist_num_to_play = vorn_playlist_size;
    vorn_playlist_entry = -1;

    if (vorn_developer) std::printf("Looking for playlist files on the command line\n");
    for (int i = 1; i < argc; ++i) {
        if (!vorn_is_playlist_name(argv[i])) continue;
        // A name that does not fit an entry would be cut, and the cut name can be another
        // file: refused like a long track name (passed over with "-fnfnoquit").
        if (std::strlen(argv[i]) >= static_cast<std::size_t>(playlist_filename_size)) {
            if (!vorn_fnfnoquit) fatal_name("Error: File name '%s' is too long.\n\n", argv[i]);
            continue;
        }
        vorn_metaplaylist_add_entry(argv[i]);
    }

    return menu_asked ? -1 : 0;
}

// Tested by extension only, as the parser stores them: a missing file is the parser's to
// report ("Error: File '...' does not exist."), not a reason for the usage text.
bool vorn_commandline_names_media(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (vorn_is_track_name(argv[i]) || vorn_is_playlist_name(argv[i])) return true;
    return false;
}
