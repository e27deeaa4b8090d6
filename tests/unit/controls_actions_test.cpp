// The action handlers: each one's result and effect on the player state, the playlist
// actions over real playlist files, and the help screen's text.
#include "controls_fixture.h"
#include "core/engine.h"
#include "core/statusline.h"
#include "dosfs_tempdir.h"
#include "scripts/scripts.h"
#include "platform/system/terminal.h"

#include <climits>
#include <functional>
#include <string>

namespace {

// The engine hooks set in SetUp capture nothing, so they can only reach a variable outside the
// fixture. SetUp empties it, and without that a seek made by one row would still be there when the
// next row compares the whole vector.
std::vector<int> seeks;  // +seconds for fast_forward, -seconds for rewind

// Runs the handlers against a stub engine held in the fixture, so a seek is recorded instead of
// moving a real track. Fields that a handler may write get recognisable values first, which lets a
// test tell "left alone" from "written".
class Actions : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A fresh engine on every SetUp also clears `surround`. The two surround rows depend on
        // this: one toggles it from 0 to 1, and the next, in CD mode, expects to find 0.
        engine = audio_engine{};
        // The sign carries the direction, so one vector serves both hooks: with the speed of 2 set
        // below, a rewind leaves -2 and a fast-forward leaves 2. A call to the wrong hook shows up
        // as the wrong sign.
        engine.rewind = [](int s) { seeks.push_back(-s); return 1; };
        engine.fast_forward = [](int s) { seeks.push_back(s); return 1; };
        saved_engine = audio_engine_current;
        audio_engine_current = &engine;
        seeks.clear();
        ffwd_rew_speed = 2;
        // This name is in no playlist built here. A row that still finds "now.mp3" after the
        // action has shown that no other track was chosen.
        std::strcpy(current_filename, "now.mp3");
        std::strcpy(vorn_status, "------\n");
        vorn_state = 0;
        title_passes_left = 0;
        show_track_title = 0;
        // Any value but 0 would do: a handler that restarts the scroll sets 0, so 50 afterwards
        // means that it did nothing.
        title_scroll_pos = 50;
    }
    void TearDown() override {
        audio_engine_current = saved_engine;
        ControlsTest::TearDown();
    }
    // A current playlist of `n` entries "t0.mp3".."t<n-1>.mp3" at `position`.
    static void playlist(int n, int position) {
        // Static, like digits(), so that the table's lambdas can call it without capturing the
        // fixture.
        vorn_destroy_playlist();
        for (int i = 0; i < n; ++i) vorn_playlist_add_entry(("t" + std::to_string(i) + ".mp3").c_str());
        // Position p holds file index n-1-p, so file order and play order give different tracks.
        // With four entries, position 1 is t2.mp3 in random play and t1.mp3 otherwise.
        for (int i = 0; i < n; ++i) vorn_playlist_order[i] = n - 1 - i;  // reversed
        vorn_playlist_num_to_play = n;
        vorn_playlist_entry = position;
    }
    // Typed digits "42" with their time-out running.
    static void digits() {
        std::strcpy(vorn_selection_buffer, "42");
        // The position equals the number of characters in the buffer, here two, and the two have
        // to be set together.
        track_sel_pos = 2;
        metaplaylist_select_flag = -1;
    }
    audio_engine engine{};
    audio_engine *saved_engine = nullptr;
};

}  // namespace

// Each action's result and its effect, one row per case.
TEST_F(Actions, ResultAndEffect) {
    // One case: `setup` runs after the fixture's reset, `act` is the handler itself, and `check`
    // looks at the globals it left. `what` names the row in failure messages and also picks out
    // the row whose printed output is compared.
    struct row {
        const char *what;
        std::function<void()> setup;
        std::function<int()> act;
        int result;
        std::function<void()> check;
    };
    // Toggles negate logically, so they turn 0 into 1 and -1 into 0, while other code stores -1
    // for "on"; test such flags for non-zero, not for one value. Volume rows start from 128 unless
    // they set their own: 254 + 8 = 262 is cut to 255, and 3 - 8 = -5 is raised to 0.
    const row rows[] = {
        {"quit", [] {}, util_quit, -1, [] { EXPECT_EQ(quit_flag.load(), -1); }},
        {"previous erases digits", [] { digits(); playlist(3, 2); }, util_previous_track, 0,
         [] {
             // While digits are pending, "previous" only takes them back: the buffer, its position
             // and the flag are cleared, the keypad timer gets a single call with -1, and the
             // playlist stays at entry 2. The result 0 keeps the track playing.
             EXPECT_EQ(track_sel_pos, 0);
             EXPECT_EQ(metaplaylist_select_flag, 0);
             EXPECT_EQ(vorn_selection_buffer[0], 0);
             EXPECT_EQ(vorn_playlist_entry, 2);
             EXPECT_EQ(keypad_timer_calls(), std::vector<long>{-1});
             EXPECT_EQ(lcd_refresh.load(), -1);
         }},
        {"previous at the first entry", [] { playlist(3, 0); }, util_previous_track, 0,
         [] { EXPECT_EQ(track_end_flag.load(), 0); }},
        {"previous steps back", [] { playlist(3, 2); vorn_track_number = 3; }, util_previous_track, -1,
         [] {
             // Position 2 goes to 1, and the track number drops with it from 3 to 2. The middle
             // one of three entries is t1.mp3 in either order, so this row says nothing about
             // which order is used; the random row below does, with four entries.
             EXPECT_STREQ(current_filename, "t1.mp3");
             EXPECT_EQ(vorn_track_number, 2);
             EXPECT_EQ(selecting_track_flag, -1);
             EXPECT_EQ(track_end_flag.load(), -1);
         }},
        {"previous in random order", [] { playlist(4, 2); vorn_random_play = -1; }, util_previous_track, -1,
         [] { EXPECT_STREQ(current_filename, "t2.mp3"); EXPECT_EQ(vorn_playlist_entry, 1); }},
        {"next confirms digits", [] { digits(); }, util_next_track, 0,
         [] {
             // With digits pending, "next" does not end the track. It raises the time-out flag
             // early and leaves the digits in place, so the selection can still be read from the
             // buffer afterwards.
             EXPECT_EQ(timeout_flag.load(), -1);
             EXPECT_EQ(track_end_flag.load(), 0);
             EXPECT_EQ(track_sel_pos, 2);
         }},
        {"next ends the track", [] {}, util_next_track, -1, [] { EXPECT_EQ(track_end_flag.load(), -1); }},
        {"next n stops at the last", [] { playlist(4, 1); vorn_track_number = 2; }, util_next_n_tracks, -1,
         [] {
             EXPECT_STREQ(current_filename, "t3.mp3");  // file order while random play is off
             EXPECT_EQ(vorn_track_number, 4);
             // The jump from entry 1 stops at the last index, 3. That is two entries on, so the
             // track number rises from 2 to 4 and the played count from 0 to 2.
             EXPECT_EQ(vorn_playlist_entry, 3);
             EXPECT_EQ(vorn_playlist_num_played, 2);  // every entry passed over counts
             EXPECT_EQ(selecting_track_flag, -1);
         }},
        {"previous n at the first restarts", [] { playlist(4, 0); }, util_previous_n_tracks, -1,
         [] {
             // No other track is chosen, yet the track is ended, so the same one starts over. This
             // differs from the single step back at the first entry, which gives 0 and leaves the
             // end flag clear.
             EXPECT_STREQ(current_filename, "now.mp3");
             EXPECT_EQ(track_end_flag.load(), -1);
         }},
        {"previous n by large_skip", [] { playlist(30, 25); large_skip = 10; vorn_track_number = 26; },
         util_previous_n_tracks, -1,
         [] {
             // 25 - 10 = 15 for the entry and 26 - 10 = 16 for the number: the number stays one
             // above the entry.
             EXPECT_EQ(vorn_playlist_entry, 15);
             EXPECT_EQ(vorn_track_number, 16);
         }},
        {"random off to on", [] { playlist(4, 1); vorn_playlist_num_played = 3; }, util_random_toggle, 0,
         [] {
             EXPECT_EQ(vorn_random_play, 1);
             // Entry and track number both come out as 3, the played count set for this row. The
             // entry is not looked up in the order that playlist() wrote, where file index 1 sits
             // at position 2.
             EXPECT_EQ(vorn_playlist_entry, 3);
             EXPECT_EQ(vorn_track_number, 3);
         }},
        {"random on to off", [] { playlist(4, 1); vorn_random_play = -1; }, util_random_toggle, 0,
         [] {
             EXPECT_EQ(vorn_random_play, 0);
             EXPECT_EQ(vorn_playlist_entry, 2);  // the file index of the current entry
             // Position 1 of the reversed order holds file index 4 - 1 - 1 = 2, and outside random
             // play the number is that index plus one.
             EXPECT_EQ(vorn_track_number, 3);
             EXPECT_EQ(lcd_refresh.load(), -1);
         }},
        {"random before any entry", [] { playlist(4, -1); vorn_random_play = -1; vorn_track_number = 0; },
         util_random_toggle, 0,
         [] {
             EXPECT_EQ(vorn_random_play, 0);
             // An entry of -1 means that nothing has been chosen yet, so there is no position to
             // look up in the order. Only the flag changes; -1 and 0 must survive so that play
             // still begins at the start.
             EXPECT_EQ(vorn_playlist_entry, -1);
             EXPECT_EQ(vorn_track_number, 0);
         }},
        {"surround", [] {}, util_surround_toggle, 0,
         [] { EXPECT_EQ(audio_engine_current->surround, 1); EXPECT_EQ(lcd_refresh.load(), -1); }},
        {"surround in CD mode", [] { cd_mode = 1; }, util_surround_toggle, 0,
         [] { EXPECT_EQ(audio_engine_current->surround, 0); EXPECT_EQ(lcd_refresh.load(), 0); cd_mode = 0; }},
        {"volume up capped", [] { vorn_volume = 254; vol_up_down_speed = 8; }, util_volume_up, 0,
         [] { EXPECT_EQ(vorn_volume, 255); EXPECT_STREQ(vorn_status, "VOL + \n"); EXPECT_EQ(vorn_state, 4); }},
        {"volume up paused", [] { vorn_paused = 1; }, util_volume_up, 0,
         [] { EXPECT_EQ(vorn_volume, 128); EXPECT_STREQ(vorn_status, "------\n"); }},
        {"volume down held at 0", [] { vorn_volume = 3; vol_up_down_speed = 8; }, util_volume_down, 0,
         [] { EXPECT_EQ(vorn_volume, 0); EXPECT_STREQ(vorn_status, "VOL - \n"); EXPECT_EQ(vorn_state, 5); }},
        // Extreme steps from the settings: computed in 64 bits, kept inside 0..255 both ways.
        {"volume up by INT_MAX", [] { vol_up_down_speed = INT_MAX; }, util_volume_up, 0,
         [] { EXPECT_EQ(vorn_volume, 255); }},
        {"volume up by INT_MIN", [] { vol_up_down_speed = INT_MIN; }, util_volume_up, 0,
         [] { EXPECT_EQ(vorn_volume, 0); }},
        {"volume down by INT_MIN", [] { vol_up_down_speed = INT_MIN; }, util_volume_down, 0,
         [] { EXPECT_EQ(vorn_volume, 255); }},
        {"volume down by INT_MAX from INT_MAX", [] { vorn_volume = INT_MAX; vol_up_down_speed = INT_MAX; },
         util_volume_down, 0, [] { EXPECT_EQ(vorn_volume, 0); }},
        {"volume down paused", [] { vorn_paused = 1; }, util_volume_down, 0,
         [] { EXPECT_EQ(vorn_volume, 128); EXPECT_EQ(vorn_state, 0); }},
        {"pause", [] {}, util_pause, 0,
         [] { EXPECT_EQ(vorn_paused, 1); EXPECT_EQ(vorn_volume, 128); EXPECT_EQ(lcd_refresh.load(), -1); }},
        {"resume", [] { vorn_paused = 1; }, util_pause, 0, [] { EXPECT_EQ(vorn_paused, 0); }},
        // The status texts use the symbols an LCD script chose.
        {"rewind", [] { lcd_rew_symbol = '<'; }, util_rewind, 0,
         [] { EXPECT_EQ(seeks, std::vector<int>{-2}); EXPECT_STREQ(vorn_status, "<<REW \n"); EXPECT_EQ(vorn_state, 2); }},
        {"fast forward", [] { lcd_play_symbol = '>'; }, util_fast_forward, 0,
         [] { EXPECT_EQ(seeks, std::vector<int>{2}); EXPECT_STREQ(vorn_status, "FFWD>>\n"); EXPECT_EQ(vorn_state, 3); }},
        {"seeking in CD mode", [] { cd_mode = 1; }, util_fast_forward, 0,
         [] { EXPECT_TRUE(seeks.empty()); cd_mode = 0; }},
        {"continuous", [] {}, util_continuous_toggle, 0, [] { EXPECT_EQ(continuous_play, 1); }},
        {"sync", [] { sync_to_beats = -1; }, util_sync_toggle, 0, [] { EXPECT_EQ(sync_to_beats, 0); }},
        {"time remaining", [] {}, util_time_remain_toggle, 0, [] { EXPECT_EQ(show_time_remaining, 1); }},
        {"title scroll", [] { graphical_output = -1; }, util_scroll_track_title, 0,
         [] {
             EXPECT_EQ(title_scroll_pos.load(), 0);
             EXPECT_EQ(show_track_title, -1);
             EXPECT_EQ(title_passes_left.load(), 1);
             // Put back inside the check because the row set it itself. EXPECT macros do not
             // return on failure, so this line is reached even when one above it fails.
             graphical_output = 0;
         }},
        {"title scroll without graphics", [] {}, util_scroll_track_title, 0,
         [] { EXPECT_EQ(title_scroll_pos.load(), 50); EXPECT_EQ(title_passes_left.load(), 0); }},
        {"title scroll while one runs", [] { graphical_output = -1; title_passes_left = 2; }, util_scroll_track_title, 0,
         [] { EXPECT_EQ(title_scroll_pos.load(), 50); graphical_output = 0; }},
        {"graphics with the GUI", [] { use_gui = -1; }, util_graphics_toggle, 0,
         [] { EXPECT_EQ(graphical_output, 0); use_gui = 0; }},
        {"help with the GUI", [] { use_gui = -1; }, util_help, 0, [] { use_gui = 0; }},
        {"screenshot in text mode", [] {}, util_screenshot, 0, [] {}},
    };
    for (const row &r : rows) {
        // The fixture's reset runs again for each row, and before the row's own setup, which it
        // would otherwise overwrite. TearDown waits until the checks are done, because some of
        // them read the current engine.
        SetUp();
        r.setup();
        ::testing::internal::CaptureStdout();
        int result = r.act();
        // The capture ends before any expectation runs: gtest prints failures to standard output,
        // and they would be swallowed with the handler's text.
        std::string out = ::testing::internal::GetCapturedStdout();
        SCOPED_TRACE(r.what);
        EXPECT_EQ(result, r.result);
        r.check();
        // The check lambdas do not see the captured text, so the one row that cares about it is
        // compared here.
        if (std::string(r.what) == "help with the GUI") {
            EXPECT_EQ(out, "");
        }
        TearDown();
    }
}

// In CD mode the n-tracks actions only print their notice.
TEST_F(Actions, NTracksInCdMode) {
    cd_mode = 1;
    playlist(4, 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(util_next_n_tracks(), 0);
    EXPECT_EQ(util_previous_n_tracks(), 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    cd_mode = 0;
    // Each call prints two newlines, the notice and one newline. The three newlines in the middle
    // are the end of the first notice and the start of the second.
    EXPECT_EQ(out, "\n\nThis feature has not been implemented\n\n\nThis feature has not been implemented\n");
    EXPECT_EQ(vorn_playlist_entry, 1);
    EXPECT_EQ(track_end_flag.load(), 0);
}

// The help screen: the fixed lines in order, the headings in colour, then the track.
TEST_F(Actions, HelpScreenText) {
    vorn_track_number = 7;
    // The last line expected below is "7. Some Song": the track number, then the name with
    // everything up to the backslash dropped.
    std::strcpy(vorn_filename, "MUSIC\\Some Song");
    terminal::set_escapes(1);  // as on a terminal that takes colours
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(util_help(), 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    terminal::set_escapes(-1);
    const char *const lines[] = {
        "Standard keys:\n\r",
        "ESC     = Quit VORN                          F1 = Display this help   \n",
        "ENTER   = Next track                  BACKSPACE = Previous track      \n",
        "RIGHT   = Forward several tracks           LEFT = back several tracks \n",
        "X       = Next playlist                       Z = Previous playlist   \n",
        "[       = Rewind                              ] = Fast-forward        \n",
        "+       = Increase Volume                     - = Decrease volume     \n",
        "S       = Surround on/off                     G = Graphics on/off     \n",
        "NUMLOCK = Random on/off                       C = Continuous on/off   \n",
        "V       = Toggle time elapsed/remaining       P = Pause/Unpause       \n\n",
        "Keypad:\n\r",
        "Use numbers to select a track.\n",
        "/       = Surround on/off                     * = Pause/Unpause       \n",
        "+       = Increase volume                     - = Decrease volume     \n",
        "ENTER   = Next track                          . = Previous track      \n\n",
        "Whilst in graphics mode:\n\r",
        "T       = Scroll track title once             B = Sync to beats on/off\n",
        "TAB     = Save screenshot\n\n\n7. Some Song\n",
    };
    // The search resumes just past the previous match, so the lines must come in this order, while
    // other text such as colour sequences may stand between them. The ASSERT stops the test at a
    // missing line, as `at` could not be computed from npos.
    std::size_t at = 0;
    for (const char *line : lines) {
        std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + std::strlen(line);
    }
    // Only the three headings are yellow (14), as the console's colour reaches only the
    // console's own output; the lines on standard output stay grey (7).
    const char *const headings[] = {"Standard keys:\n\r", "Keypad:\n\r", "Whilst in graphics mode:\n\r"};
    std::size_t yellow = 0, count = 0;
    while ((yellow = out.find("\033[93m", yellow)) != std::string::npos) {
        // Keeps `count` a valid index into `headings` if a fourth yellow sequence turns up.
        ASSERT_LT(count, 3u);
        const std::string coloured = std::string("\033[93m") + headings[count] + "\033[0m";
        // Compares the whole coloured stretch, so the colour has to open right before the heading
        // and close right after its "\n\r", before the first key line.
        EXPECT_EQ(out.substr(yellow, coloured.size()), coloured);
        // Steps off the sequence just found; otherwise the next find would return the same place
        // again.
        ++yellow;
        ++count;
    }
    // Needed besides the loop, which would pass without a single comparison if no yellow were
    // printed.
    EXPECT_EQ(count, 3u);
    EXPECT_GT(out.rfind("\033[0m"), out.rfind("\033[93m"));  // the last heading's colour is closed

    // Without escape sequences (TERM=dumb, or no terminal) the same text comes plain: no
    // clearing, no colour.
    terminal::set_escapes(0);
    ::testing::internal::CaptureStdout();
    util_help();
    const std::string plain = ::testing::internal::GetCapturedStdout();
    terminal::set_escapes(-1);
    EXPECT_EQ(plain.find('\033'), std::string::npos) << plain;
    // Heading and first key line must touch here, where the coloured output has a reset sequence
    // between them.
    EXPECT_NE(plain.find("Standard keys:\n\rESC     = Quit VORN"), std::string::npos) << plain;

    // In graphics mode the help prints nothing at all.
    graphical_output = -1;
    ::testing::internal::CaptureStdout();
    util_help();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    graphical_output = 0;
}

// The status line stands open on its row (a carriage return, no newline) while a track plays.
// The help screen ends it first, so that without a clearing (TERM=dumb) the help does not
// start over it, and the same status line is written again after the help (while paused it
// does not change, and it would otherwise stay away until it did).
TEST_F(Actions, HelpEndsTheOpenStatusLine) {
    for (int escapes : {0, 1}) {
        SCOPED_TRACE(escapes);
        terminal::set_escapes(escapes);
        // Drops whatever line was remembered from earlier, so that the first status line below is
        // really written.
        vorn_status_line_forget();
        ::testing::internal::CaptureStdout();
        vorn_status_line(" 0:05 [----]");
        util_help();
        vorn_status_line(" 0:05 [----]");
        const std::string out = ::testing::internal::GetCapturedStdout();
        terminal::set_escapes(-1);
        const std::size_t help = out.find("Standard keys:");
        ASSERT_NE(help, std::string::npos) << out;
        // rfind looks backwards from the help, so 0 means that the closed status line opens the
        // output and is not repeated before the help. The text has 12 characters and "\r\n" adds
        // two, which puts the help at offset 14 or later.
        EXPECT_EQ(out.rfind(" 0:05 [----]\r\n", help), 0u) << out;
        EXPECT_NE(out.find(" 0:05 [----]\r", help), std::string::npos) << "not written again:\n" << out;
    }
    // Keeps this test's line from being remembered in the next one.
    vorn_status_line_forget();
}

namespace {

// Three playlist files of two tracks each, in a meta-playlist.
class PlaylistActions : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // files.
        ASSERT_FALSE(dir.path().empty());
        for (const char *t : {"a1", "a2", "b1", "b2", "c1", "c2"}) dir.write(std::string(t) + ".mp3");
        for (char p : {'a', 'b', 'c'}) {
            std::string name = std::string(1, p);
            // The playlist names its tracks by full path, which is why the tests can compare
            // first_track() directly with dir.at().
            lists.push_back(dir.write(name + ".m3u", dir.at(name + "1.mp3") + "\n" + dir.at(name + "2.mp3") + "\n"));
        }
        vorn_destroy_metaplaylist();
        // Entries are added in the order of `lists`, so meta-playlist entry 0 is a.m3u, 1 is b.m3u
        // and 2 is c.m3u.
        for (const std::string &l : lists) vorn_metaplaylist_add_entry(l.c_str());
        vorn_metaplaylist_entry = 0;
        ::testing::internal::CaptureStdout();
        vorn_create_playlist(lists[0].c_str());
        ::testing::internal::GetCapturedStdout();
        // A newly read playlist stands at entry -1 with track number 0. Starting from 1 and 2 lets
        // a test see whether a list was read or left alone.
        vorn_playlist_entry = 1;
        vorn_track_number = 2;
    }
    // The first track of the current playlist.
    static std::string first_track() { return vorn_playlist_size > 0 ? vorn_playlist[0].filename : ""; }
    // Runs an action with its output captured.
    static int quietly(int (*action)()) {
        ::testing::internal::CaptureStdout();
        int r = action();
        ::testing::internal::GetCapturedStdout();
        return r;
    }
    temp_dir dir;
    // Full paths of the three playlist files, in meta-playlist order.
    std::vector<std::string> lists;
};

}  // namespace

TEST_F(PlaylistActions, NextAndPreviousPlaylist) {
    EXPECT_EQ(quietly(util_next_playlist), -1);
    EXPECT_EQ(vorn_metaplaylist_entry, 1);
    EXPECT_EQ(first_track(), dir.at("b1.mp3"));
    // The new list stands before its first entry, so the advance that follows the end of the track
    // lands on entry 0, not on entry 1.
    EXPECT_EQ(vorn_playlist_entry, -1);
    EXPECT_EQ(vorn_track_number, 0);
    EXPECT_EQ(vorn_metaplaylist[0].played, -1);
    EXPECT_EQ(track_end_flag.load(), 0);  // only the result ends the track

    EXPECT_EQ(quietly(util_previous_playlist), -1);
    EXPECT_EQ(vorn_metaplaylist_entry, 0);
    EXPECT_EQ(first_track(), dir.at("a1.mp3"));

    // At the first playlist file back does nothing, continuous play or not.
    continuous_play = -1;
    // The calls above may already have asked for a redraw, so the flag is cleared to show that the
    // refused step asks for one too.
    lcd_refresh = 0;
    EXPECT_EQ(quietly(util_previous_playlist), 0);
    EXPECT_EQ(vorn_metaplaylist_entry, 0);
    EXPECT_EQ(lcd_refresh.load(), -1);
}

TEST_F(PlaylistActions, LastPlaylistStopsOrWraps) {
    // Only the index moves; the tracks of a.m3u stay loaded, still at entry 1. The refused step
    // must leave them so.
    vorn_metaplaylist_entry = 2;
    EXPECT_EQ(quietly(util_next_playlist), 0);
    EXPECT_EQ(vorn_playlist_entry, 1);  // nothing read
    continuous_play = -1;
    EXPECT_EQ(quietly(util_next_playlist), -1);
    // With continuous play on, the step past the last file goes from 2 to 0 and gives -1, so the
    // current track ends.
    EXPECT_EQ(vorn_metaplaylist_entry, 0);
    EXPECT_EQ(first_track(), dir.at("a1.mp3"));
}

// With no playlist file both give 0, touch no list and only ask for an LCD redraw.
TEST_F(PlaylistActions, EmptyMetaplaylist) {
    vorn_destroy_metaplaylist();
    vorn_metaplaylist_entry = 0;
    // The harder case for an empty list: a wrap would go to entry 0, which does not exist.
    continuous_play = -1;
    for (auto action : {util_next_playlist, util_previous_playlist}) {
        lcd_refresh = 0;
        EXPECT_EQ(quietly(action), 0);
        EXPECT_EQ(lcd_refresh.load(), -1);
        // Still the two tracks of a.m3u that SetUp loaded: emptying the meta-playlist does not
        // touch the current playlist.
        EXPECT_EQ(vorn_playlist_size, 2);
        EXPECT_EQ(vorn_playlist_entry, 1);
    }
    cd_mode = 1;
    lcd_refresh = 0;
    EXPECT_EQ(quietly(util_next_playlist), 0);
    // In CD mode the handler gives 0 as well, but does not even ask for a redraw.
    EXPECT_EQ(lcd_refresh.load(), 0);
    cd_mode = 0;
}
