// The command line: options (exact, in table order, values not consumed), tracks and
// playlist files, and the fatal exit for a missing track.
#include "core/cmdline.h"
#include "core/engine.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/startup.h"
#include "core/state.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Puts every global the parser writes back to its program-start value.
void reset_globals() {
    vorn_core_reset();
    audio_engines[0].surround = 0;
    audio_engine_current = &audio_engines[0];
}

// Runs the parser on the arguments after the program name; its result and what it printed
// (with `capture` false the output goes where standard output goes).
struct parse_result {
    int menu;
    std::string out;
};
parse_result parse(std::vector<std::string> args, bool capture = true) {
    args.insert(args.begin(), "vorn");
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!capture) return {vorn_parse_commandline(static_cast<int>(args.size()), argv.data()), ""};
    ::testing::internal::CaptureStdout();
    int r = vorn_parse_commandline(static_cast<int>(args.size()), argv.data());
    return {r, ::testing::internal::GetCapturedStdout()};
}

// The tracks the parser stored, in order.
std::vector<std::string> tracks() {
    std::vector<std::string> out;
    for (int i = 0; i < vorn_playlist_size; ++i) out.push_back(vorn_playlist[i].filename);
    return out;
}

class Cmdline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        reset_globals();
        dir.write("song.mp3");
        dir.write("B.MP2");
        dir.write("list.m3u");
    }
    void TearDown() override {
        reset_globals();
        audio_engine_current = nullptr;
    }
    temp_dir dir;
};

}  // namespace

// A table of argument lists and the globals they leave.
TEST_F(Cmdline, OptionsSetTheirGlobals) {
    struct row {
        std::vector<std::string> args;
        std::function<void()> check;
    };
    const row rows[] = {
        {{"-c"}, [] { EXPECT_EQ(continuous_play, -1); }},
        {{"-continuous"}, [] { EXPECT_EQ(continuous_play, -1); }},
        {{"-r"}, [] { EXPECT_EQ(vorn_random_play, -1); }},
        {{"-random"}, [] { EXPECT_EQ(vorn_random_play, -1); }},
        {{"-R", "-Random", "-C"}, [] {  // options are compared exactly
             EXPECT_EQ(vorn_random_play, 0);
             EXPECT_EQ(continuous_play, 0);
         }},
        {{"-rp"}, [] { EXPECT_EQ(random_playlists, -1); }},
        {{"-randomplaylists"}, [] { EXPECT_EQ(random_playlists, -1); }},
        {{"-skip", "3"}, [] { EXPECT_EQ(vorn_playlist_skip, 3); }},
        {{"-skip", "-4"}, [] { EXPECT_EQ(vorn_playlist_skip, 0); }},
        {{"-skip"}, [] { EXPECT_EQ(vorn_playlist_skip, 0); }},
        {{"-p", "3"}, [] { EXPECT_EQ(vorn_playlist_num_to_play, 0); }},  // no playlist yet
        {{"-g"}, [] { EXPECT_EQ(graphical_output, -1); }},
        {{"-graphics"}, [] { EXPECT_EQ(graphical_output, -1); }},
        {{"-s"}, [] {
             EXPECT_EQ(sync_to_beats, -1);
             EXPECT_EQ(current_threshold, 5);
         }},
        {{"-s", "0"}, [] { EXPECT_EQ(current_threshold, 0); }},
        {{"-s", "15"}, [] { EXPECT_EQ(current_threshold, 10); }},
        {{"-sync_to_beats", "7"}, [] {
             EXPECT_EQ(sync_to_beats, -1);
             EXPECT_EQ(current_threshold, 7);
         }},
        {{"-s", "00"}, [] { EXPECT_EQ(current_threshold, 5); }},  // reads 0 but is not "0"
        {{"-q", "3"}, [] { EXPECT_EQ(playback_quality, 3); }},
        {{"-quality", "-2"}, [] { EXPECT_EQ(playback_quality, -2); }},
        {{"-q", "99999999999"}, [] { EXPECT_EQ(playback_quality, 2147483647); }},
        {{"-q", "-c"}, [] {  // the value is examined in its own turn as well
             EXPECT_EQ(playback_quality, 0);
             EXPECT_EQ(continuous_play, -1);
         }},
        {{"-bnw"}, [] { EXPECT_EQ(black_and_white, -1); }},
        {{"-black_and_white"}, [] { EXPECT_EQ(black_and_white, -1); }},
        {{"-n", "3"}, [] {
             EXPECT_EQ(display_track_title_times, 3);
             EXPECT_EQ(title_passes_left.load(), 3);
             EXPECT_EQ(show_track_title, -1);
         }},
        {{"-name", "x"}, [] {
             EXPECT_EQ(display_track_title_times, 0);
             EXPECT_EQ(show_track_title, -1);
         }},
        {{"-t"}, [] {
             EXPECT_EQ(current_threshold, 0);
             EXPECT_EQ(sync_to_beats, 0);
         }},
        {{"-t", "-3"}, [] { EXPECT_EQ(current_threshold, 0); }},
        {{"-threshold", "8"}, [] { EXPECT_EQ(current_threshold, 8); }},
        {{"-t", "12abc"}, [] { EXPECT_EQ(current_threshold, 10); }},
        {{"-z"}, [] { EXPECT_EQ(change_zoom_method, 0); }},
        {{"-zoomchange"}, [] { EXPECT_EQ(change_zoom_method, 0); }},
        {{"-noid3"}, [] { EXPECT_EQ(id3_enabled, 0); }},
        {{"-noscope"}, [] { EXPECT_EQ(scope_enabled, 0); }},
        {{"-surround"}, [] { EXPECT_EQ(audio_engines[0].surround, -1); }},
        {{"-keypadhack"}, [] { EXPECT_EQ(keypadhack_enabled, -1); }},
        {{"-beatsync", "1.5"}, [] {
             EXPECT_FLOAT_EQ(beat_thresholds[11], 1.5f);
             EXPECT_EQ(current_threshold, 11);
             EXPECT_EQ(sync_to_beats, -1);
         }},
        {{"-lcd"}, [] { EXPECT_EQ(lcd_enabled, -1); }},
        {{"-beep"}, [] { EXPECT_EQ(beep_at_track_start, -1); }},
        {{"-fnfnoquit"}, [] { EXPECT_EQ(vorn_fnfnoquit, -1); }},
        {{"-gui"}, [] { EXPECT_EQ(use_gui, -1); }},
        {{"-remaining"}, [] { EXPECT_EQ(show_time_remaining, -1); }},
        {{"-yield"}, [] { EXPECT_EQ(yield_cpu, -1); }},
        {{"-return_track"}, [] { EXPECT_EQ(return_track_enabled, -1); }},
        {{"-nolfn"}, [] { EXPECT_EQ(lfn_enabled, 0); }},
        {{"-show_playlist_number"}, [] { EXPECT_EQ(show_playlist_number, -1); }},
        {{"-DEVELOPER"}, [] { EXPECT_EQ(vorn_developer, -1); }},
        {{"-cd", "3", "junk", "x.wav"}, [] {  // passed over
             EXPECT_EQ(vorn_playlist_size, 0);
             EXPECT_EQ(vorn_metaplaylist_size, 0);
             EXPECT_EQ(playlist_mode, 0);
             EXPECT_EQ(playback_quality, 4);
         }},
    };
    for (const row &r : rows) {
        std::string label;
        for (const std::string &a : r.args) label += a + " ";
        SCOPED_TRACE(label);
        reset_globals();
        parse_result p = parse(r.args);
        EXPECT_EQ(p.menu, 0);
        r.check();
        EXPECT_EQ(vorn_playlist_entry, -1);
    }
}

// "-m" asks for the options menu; "-v" prints the version line with the build date/time.
TEST_F(Cmdline, MenuAndVersion) {
    EXPECT_EQ(parse({"-m"}).menu, -1);
    EXPECT_EQ(parse({"-menu"}).menu, -1);
    EXPECT_EQ(parse({"-M"}).menu, 0);
    parse_result p = parse({"-v", "-version"});
    std::regex line("\nVORN version 0\\.97 WIP 8 \\([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} - "
                    "[0-9]{2}:[0-9]{2}:[0-9]{2}\\)\n\n");
    auto lines = std::distance(std::sregex_iterator(p.out.begin(), p.out.end(), line),
                               std::sregex_iterator());
    EXPECT_EQ(lines, 2) << p.out;
}

// Developer mode: each "-developer" in any case prints its lines; the option pass reports.
TEST_F(Cmdline, DeveloperLines) {
    parse_result quiet = parse({"-q", "2"});
    EXPECT_EQ(quiet.out, "");
    parse_result p = parse({"-developer", "-q", "2", "-DeVeLoPeR"});
    size_t first = p.out.find("\n** VORN IS RUNNING IN DEVELOPER MODE **\nAllegro version: ");
    ASSERT_NE(first, std::string::npos) << p.out;
    EXPECT_NE(p.out.find("DEVELOPER MODE", first + 10), std::string::npos);
    for (const char *s : {"Processing commandline...\n", "  option or file: -q\n",
                          "  option or file: 2\n", "\nQuality set to 2 by commandline argument.\n",
                          "All arguments parsed\n", "Reading MP3 files from command line\n",
                          "Looking for playlist files on the command line\n"})
        EXPECT_NE(p.out.find(s), std::string::npos) << s;
}

// Tracks and playlist files are recognised by their extension in any case; tracks must
// exist, playlist files are only queued.
TEST_F(Cmdline, TracksAndPlaylistFiles) {
    cwd_guard here(dir.path());
    parse({"SONG.Mp3", "-q", "LIST.m3u", "b.mp2", "other.PLS"});
    EXPECT_EQ(tracks(), (std::vector<std::string>{"SONG.Mp3", "b.mp2"}));
    EXPECT_EQ(playlist_mode, -1);
    EXPECT_EQ(vorn_playlist_num_to_play, 2);
    EXPECT_EQ(vorn_playlist_entry, -1);
    EXPECT_EQ(vorn_playlist[0].played, 0);
    ASSERT_EQ(vorn_metaplaylist_size, 2);
    EXPECT_STREQ(vorn_metaplaylist[0].filename, "LIST.m3u");
    EXPECT_STREQ(vorn_metaplaylist[1].filename, "other.PLS");
    EXPECT_EQ(vorn_metaplaylist_order[1], 1);
    EXPECT_EQ(playback_quality, 0);  // "-q" took "LIST.m3u" as its value

    // "-s song.mp3": beat sync on, the threshold kept, and the track is stored.
    reset_globals();
    parse({"-s", "song.mp3"});
    EXPECT_EQ(sync_to_beats, -1);
    EXPECT_EQ(current_threshold, 5);
    EXPECT_EQ(tracks(), (std::vector<std::string>{"song.mp3"}));

    // With -fnfnoquit (anywhere) a missing track is passed over without a message.
    reset_globals();
    parse_result p = parse({"gone.mp3", "song.mp3", "-fnfnoquit"});
    EXPECT_EQ(tracks(), (std::vector<std::string>{"song.mp3"}));
    EXPECT_EQ(p.out, "");

    // A DOS spelling reaches the file and is stored as written.
    reset_globals();
    std::string dos = dos_path(dir.path()) + "\\SONG.MP3";
    parse({dos});
    EXPECT_EQ(tracks(), (std::vector<std::string>{dos}));
}

// A missing track ends the program with -1 and a message, also outside developer mode;
// what earlier options did has happened by then.
TEST_F(Cmdline, MissingTrackIsFatal) {
    cwd_guard here(dir.path());
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            parse({"gone.mp3", "song.mp3"}, false);
        },
        ::testing::ExitedWithCode(255), "Error: File 'gone.mp3' does not exist.\n\n");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            parse({"-developer", "song.mp3", "gone.MP2"}, false);
        },
        ::testing::ExitedWithCode(255),
        "vorn_fnfnoquit = FALSE\nError: File 'gone.MP2' does not exist.\n\n");
    // A name longer than an entry cannot be stored whole: refused, not cut.
    std::string huge = std::string(600, 'a') + ".mp3";
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            parse({huge}, false);
        },
        ::testing::ExitedWithCode(255), "Error: File name 'a+\\.mp3' is too long.");
    // So is a playlist name of 512 characters or more (cut, it could name another file);
    // with -fnfnoquit it is passed over, and a name of 511 characters is kept.
    for (std::string list : {std::string(508, 'l') + ".m3u", std::string(600, 'l') + ".PLS"}) {
        reset_globals();
        EXPECT_EXIT(
            {
                ::dup2(2, 1);
                parse({"song.mp3", list}, false);
            },
            ::testing::ExitedWithCode(255), "Error: File name 'l+\\.(m3u|PLS)' is too long.");
        reset_globals();
        parse({"-fnfnoquit", list});
        EXPECT_EQ(vorn_metaplaylist_size, 0);
    }
    reset_globals();
    const std::string longest = std::string(507, 'l') + ".m3u";
    parse({longest});
    ASSERT_EQ(vorn_metaplaylist_size, 1);
    EXPECT_EQ(std::string(vorn_metaplaylist[0].filename), longest);
}
