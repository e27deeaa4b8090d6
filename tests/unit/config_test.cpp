// The settings reader: booleans, on-word booleans, number texts and integers of [options],
// empty values told from missing keys, and [sound] digi_volume.
#include "tests/unit/allegro_once.h"
#include "core/cmdline.h"
#include "core/config.h"
#include "core/inifile.h"
#include "core/engine.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/startup.h"
#include "core/state.h"
#include "tests/unit/dosfs_tempdir.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Puts every global the reader writes back to its program-start value.
void reset_globals() {
    vorn_core_reset();
    audio_engines[0].surround = 0;
    audio_engine_current = &audio_engines[0];
}

class Config : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test_install_allegro(); }
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        reset_globals();
    }
    void TearDown() override {
        reset_globals();
        audio_engine_current = nullptr;
        vorn_ini_file[0] = '\0';
        vorn_select_settings();  // this test's file is let go
    }
    // Writes `ini` as the settings file and reads it; the result and what was printed.
    int read(const std::string &ini, std::string *out = nullptr) {
        std::string path = dir.write("vorn.ini", ini);
        std::snprintf(vorn_ini_file, sizeof vorn_ini_file, "%s", path.c_str());
        ::testing::internal::CaptureStdout();
        int r = vorn_read_config();
        std::string printed = ::testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        return r;
    }
    temp_dir dir;
};

}  // namespace

// A table of settings texts and the globals they leave. `before` runs after the reset, to
// show that a value that is no word keeps what the flag held.
TEST_F(Config, KeysSetTheirGlobals) {
    struct row {
        const char *ini;
        std::function<void()> before;
        std::function<void()> check;
    };
    auto none = [] {};
    const std::string long_value(300, 'x');
    const std::string long_ini = "[options]\nrandom_play = " + long_value + "\n";
    const row rows[] = {
        // booleans: words in any case; anything else (empty too) keeps the flag
        {"[options]\nrandom_play = Yes\n", none, [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\nrandom_play = true\n", none, [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\nrandom_play = ON\n", none, [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\nrandom_play = 1\n", none, [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\nrandom_play = y\n", none, [] { EXPECT_EQ(vorn_random_play, 0); }},
        {"[options]\nrandom_play = y\n", [] { vorn_random_play = -1; },
         [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\nrandom_play =\n", [] { vorn_random_play = -1; },
         [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\n", [] { vorn_random_play = -1; },  // absent: the default "no" applies
         [] { EXPECT_EQ(vorn_random_play, 0); }},
        {long_ini.c_str(), [] { vorn_random_play = -1; },
         [] { EXPECT_EQ(vorn_random_play, -1); }},
        {"[options]\nchange_zoom_method = off\n", none, [] { EXPECT_EQ(change_zoom_method, 0); }},
        {"[options]\n", none, [] {  // absent keys with "yes" defaults
             EXPECT_EQ(change_zoom_method, -1);
             EXPECT_EQ(text_scope_smooth, -1);
             EXPECT_EQ(beautify_filenames, -1);
         }},
        {"[options]\nrandom_playlists=no\ngraphical_output=yes\ngraphical_text_mode=TRUE\n"
         "black_and_white=on\nsync_to_beats=1\ncontinuous_play=yes\nshow_time_in_gfx_mode=yes\n"
         "text_scope_smooth=false\nbeautify_filenames=0\nshow_file_info=yes\nuse_gui=yes\n"
         "posterize_graphics=yes\nsurround_sound=yes\n",
         [] { random_playlists = -1; },
         [] {
             EXPECT_EQ(random_playlists, 0);
             EXPECT_EQ(graphical_output, -1);
             EXPECT_EQ(graphical_text_mode, -1);
             EXPECT_EQ(black_and_white, -1);
             EXPECT_EQ(sync_to_beats, -1);
             EXPECT_EQ(continuous_play, -1);
             EXPECT_EQ(show_time_in_gfx_mode, -1);
             EXPECT_EQ(text_scope_smooth, 0);
             EXPECT_EQ(beautify_filenames, 0);
             EXPECT_EQ(show_file_info, -1);
             EXPECT_EQ(use_gui, -1);
             EXPECT_EQ(posterize_graphics, -1);
             EXPECT_EQ(audio_engines[0].surround, -1);
         }},
        // number texts: empty gives 0, absent the default, digits up to the first non-digit
        {"[options]\nplayback_quality =\n", none, [] { EXPECT_EQ(playback_quality, 0); }},
        {"[options]\n", none, [] { EXPECT_EQ(playback_quality, 4); }},
        {"", none, [] { EXPECT_EQ(playback_quality, 4); }},
        {"[options]\nplayback_quality = 12abc\n", none, [] { EXPECT_EQ(playback_quality, 12); }},
        {"[options]\nplayback_quality = -3\n", none, [] { EXPECT_EQ(playback_quality, -3); }},
        {"[options]\nplayback_quality = 0x10\n", none, [] { EXPECT_EQ(playback_quality, 0); }},
        {"[options]\nsync_threshold = 12\n", none, [] { EXPECT_EQ(current_threshold, 10); }},
        {"[options]\nsync_threshold = -3\n", none, [] { EXPECT_EQ(current_threshold, 0); }},
        {"[options]\nsync_threshold = high\n", none, [] { EXPECT_EQ(current_threshold, 0); }},
        {"[options]\nsync_threshold = 7\n", none, [] { EXPECT_EQ(current_threshold, 7); }},
        {"[options]\n", none, [] {
             EXPECT_EQ(current_threshold, 5);
             EXPECT_EQ(display_track_title_times, 0);
             EXPECT_EQ(title_passes_left.load(), 0);
             EXPECT_EQ(show_track_title, -1);
         }},
        {"[options]\ndisplay_track_title_times = 3\n", none, [] {
             EXPECT_EQ(display_track_title_times, 3);
             EXPECT_EQ(title_passes_left.load(), 3);
         }},
        {"[options]\ntracks_to_play = 5\n", none, [] { EXPECT_EQ(vorn_playlist_num_to_play, 0); }},
        // integers through the library: decimal, hexadecimal, octal; empty gives the default
        {"[options]\ntext_scope_char = 0x23\n", none, [] { EXPECT_EQ(text_scope_char[0], '#'); }},
        {"[options]\ntext_scope_char = 0x141\n", none, [] { EXPECT_EQ(text_scope_char[0], 'A'); }},
        {"[options]\n", none,
         [] { EXPECT_EQ(static_cast<unsigned char>(text_scope_char[0]), 254); }},
        {"[options]\nkeypad_timeout = 010\n", none, [] { EXPECT_EQ(keypad_timeout, 8); }},
        {"[options]\nkeypad_timeout =\n", none, [] { EXPECT_EQ(keypad_timeout, 2); }},
        {"[options]\nbeep_pitch = 0x100\nffwd_rew_speed = 5\nvol_up_down_speed = 16\n"
         "large_skip = 25\n",
         none, [] {
             EXPECT_EQ(beep_pitch, 256);
             EXPECT_EQ(ffwd_rew_speed, 5);
             EXPECT_EQ(vol_up_down_speed, 16);
             EXPECT_EQ(large_skip, 25);
         }},
        // on-word booleans act on an on-word only
        {"[options]\nyield_cpu = yes\n", none, [] { EXPECT_EQ(yield_cpu, -1); }},
        {"[options]\nyield_cpu = no\n", [] { yield_cpu = -1; }, [] { EXPECT_EQ(yield_cpu, -1); }},
        // [sound] digi_volume: the current volume is the default
        {"[sound]\ndigi_volume = 200\n", none, [] { EXPECT_EQ(vorn_volume, 200); }},
        {"[sound]\n", [] { vorn_volume = 77; }, [] { EXPECT_EQ(vorn_volume, 77); }},
        // key names in another letter case are the same key, as Allegro reads them
        {"[options]\nRandom_Play = yes\nPLAYBACK_QUALITY =\n", none, [] {
             EXPECT_EQ(vorn_random_play, -1);
             EXPECT_EQ(playback_quality, 0);
         }},
        // a key of another section is not an [options] key
        {"[other]\nplayback_quality =\nrandom_play = yes\n", none, [] {
             EXPECT_EQ(playback_quality, 4);
             EXPECT_EQ(vorn_random_play, 0);
         }},
    };
    int n = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << n++ << ": " << r.ini);
        reset_globals();
        r.before();
        EXPECT_EQ(read(r.ini), 0);
        r.check();
    }
}

// display_menu asks for the menu on an on-word; display_version prints the version line.
TEST_F(Config, MenuAndVersion) {
    EXPECT_EQ(read("[options]\ndisplay_menu = yes\n"), -1);
    EXPECT_EQ(read("[options]\ndisplay_menu = On\n"), -1);
    EXPECT_EQ(read("[options]\ndisplay_menu = no\n"), 0);
    EXPECT_EQ(read("[options]\ndisplay_menu = maybe\n"), 0);
    std::string out;
    read("[options]\ndisplay_version = yes\n", &out);
    EXPECT_TRUE(std::regex_search(out, std::regex("^VORN version 0\\.97 \\([A-Z][a-z]{2} [ 0-9][0-9] "
                                                 "[0-9]{4} - [0-9]{2}:[0-9]{2}:[0-9]{2}\\)\n\n")))
        << out;
    read("[options]\ndisplay_version = no\n", &out);
    EXPECT_EQ(out.find("VORN version"), std::string::npos) << out;
}

// A missing settings file gives every default and changes no flag.
TEST_F(Config, MissingFileGivesDefaults) {
    std::snprintf(vorn_ini_file, sizeof vorn_ini_file, "%s", dir.at("none.ini").c_str());
    vorn_volume = 12;
    EXPECT_EQ(vorn_read_config(), 0);
    EXPECT_EQ(vorn_volume, 12);
    EXPECT_EQ(playback_quality, 4);
    EXPECT_EQ(current_threshold, 5);
    EXPECT_EQ(keypad_timeout, 2);
    EXPECT_EQ(vorn_random_play, 0);
    EXPECT_EQ(change_zoom_method, -1);
}

// The settings are read first and the command line overrides them, as start-up runs them:
// start_paused and "-paused" toggle the pause twice, "-m" and "-gui" win over "no".
TEST_F(Config, CommandLineActsAfterTheSettings) {
    struct row {
        const char *ini;
        std::vector<std::string> args;
        int menu, paused, gui;
    } rows[] = {
        {"[options]\nstart_paused = yes\n", {}, 0, 1, 0},
        {"[options]\nstart_paused = yes\n", {"-paused"}, 0, 0, 0},
        {"[options]\nstart_paused = no\n", {"-paused"}, 0, 1, 0},
        {"[options]\ndisplay_menu = no\n", {"-m"}, -1, 0, 0},
        {"[options]\ndisplay_menu = yes\n", {}, -1, 0, 0},
        {"[options]\nuse_gui = no\n", {"-gui"}, 0, 0, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.ini);
        reset_globals();
        vorn_paused = 0;
        int m = read(r.ini);
        std::vector<std::string> args{"vorn"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        m |= vorn_parse_commandline(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(m, r.menu);
        EXPECT_EQ(vorn_paused != 0, r.paused != 0);
        EXPECT_EQ(use_gui, r.gui);
    }
    vorn_paused = 0;
}
