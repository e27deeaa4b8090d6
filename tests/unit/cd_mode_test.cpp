// The CD playing mode: the list of audio tracks and the play order, the track moves and the
// advance, keypad selection in both orders, the clock held while paused, the sleep fade
// reaching the drive, and the set-up's fatal messages. The drive is the emulated MSCDEX on a
// CUE/BIN image, with the worker off and a fake sound card.
#include "tests/unit/cd_test_support.h"
#include "tests/unit/controls_fixture.h"
#include "tests/unit/engine_fake_stream.h"

#include "cd/cd.h"
#include "cd/cd_mode.h"
#include "core/sleep.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

// An MSCDEX whose drive answers every device request "not ready".
int not_ready(realint::regs &r) {
    if (r.ax != 0x1510) return mscdex::int2f(r);
    dosmem::pokew(static_cast<unsigned long>(r.es) * 16 + r.bx + 3, 0x8102);
    return 0;
}

// The CD tracks whose PLAY AUDIO the drive takes as done without playing anything (the drive
// is never busy), as with an image whose sectors are not there.
std::vector<int> silent_starts;

// An MSCDEX whose drive plays nothing for a PLAY AUDIO that starts at one of silent_starts.
int plays_nothing(realint::regs &r) {
    const unsigned long header = static_cast<unsigned long>(r.es) * 16 + r.bx;
    if (r.ax == 0x1510 && dosmem::peekb(header + 2) == MSCDEX_PLAY_AUDIO) {
        const long start = static_cast<long>(dosmem::peekl(header + 14));
        for (int t : silent_starts) {
            if (cd_track_table[t].start != start) continue;
            dosmem::pokew(header + 3, 0x0100);
            return 0;
        }
    }
    return mscdex::int2f(r);
}

class CdMode : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        reset_mode();
        cd_mode = 1;
        yield_cpu = 0;
        vorn_volume = 200;
    }
    void TearDown() override {
        reset_mode();
        cd_mode = 0;
        vorn_paused = 0;
        vorn_sleep_state.fade_requests = 0;
        ControlsTest::TearDown();
    }
    // The driver and the mode as at program start.
    static void reset_mode() {
        cd_test::reset_driver();
        quit_flag = track_end_flag = 0;
    }
    // A list of `count` audio tracks numbered 2, 3, ... in disc order, with the play order given.
    static void list(int count, std::vector<int> order = {}) {
        cd_audio_track_count = count;
        cd_audio_tracks = static_cast<int *>(std::malloc(sizeof(int) * static_cast<size_t>(count)));
        cd_play_order = static_cast<int *>(std::malloc(sizeof(int) * static_cast<size_t>(count)));
        for (int i = 0; i < count; ++i) {
            cd_audio_tracks[i] = i + 2;
            cd_play_order[i] = order.empty() ? i : order[static_cast<size_t>(i)];
        }
    }
    // Types `digits` as the keypad would have stored them.
    static void typed(const char *digits) {
        std::memset(vorn_selection_buffer, 0, sizeof vorn_selection_buffer);
        std::snprintf(vorn_selection_buffer, sizeof vorn_selection_buffer, "%s", digits);
        track_sel_pos = static_cast<int>(std::strlen(digits));
        timeout_flag = -1;
    }

    engine_fake_stream::installed card_;
    cd_test::image_drive drive_;
};

// The list holds the audio tracks 2 to 5 of the image, the play order is a permutation of
// them, the position starts at 0 and the drive starts at the player's volume.
TEST_F(CdMode, InitBuildsTheTrackList) {
    _vorn_cd_init();
    ASSERT_EQ(cd_audio_track_count, 4);
    EXPECT_EQ(std::vector<int>(cd_audio_tracks, cd_audio_tracks + 4), (std::vector<int>{2, 3, 4, 5}));
    std::vector<int> order(cd_play_order, cd_play_order + 4);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(cd_position, 0);
    int left = 0, right = 0;
    mscdex_get_volume(&left, &right);
    EXPECT_EQ(left, 200);
    EXPECT_EQ(right, 200);
}

// Previous and next, followed by the track end's advance: the entry that plays next, or the
// end of the mode. Previous more than once before the advance stays inside the list.
TEST_F(CdMode, TrackMovesAndAdvance) {
    struct move_case {
        int count, position, continuous;
        const char *moves;  // p previous, n next
        int lands;          // position after the advance (-1: the mode ends)
    };
    const move_case cases[] = {
        {4, 0, 0, "p", 3}, {4, 2, 0, "p", 1}, {1, 0, 0, "p", 0},  {4, 1, 0, "pp", 2},
        {1, 0, 0, "ppp", 0}, {3, 0, 0, "pppp", 2}, {4, 3, 0, "n", -1}, {4, 3, 1, "n", 0},
        {4, 1, 0, "n", 2},  {4, 3, 0, "", -1},    {4, 3, 1, "", 0},
    };
    for (const move_case &c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " from " + std::to_string(c.position));
        reset_mode();
        list(c.count);
        cd_position = c.position;
        continuous_play = c.continuous;
        for (const char *m = c.moves; *m; ++m) (*m == 'p' ? vorn_cd_previous_track : vorn_cd_next_track)();
        if (*c.moves) {
            EXPECT_TRUE(track_end_flag);
        }
        const bool ended = vorn_cd_track_end();
        EXPECT_FALSE(track_end_flag);
        EXPECT_EQ(ended, c.lands < 0);
        if (c.lands >= 0) {
            EXPECT_EQ(cd_position, c.lands);
        }
    }
}

// A typed number: in disc order the n-th audio track, in random order the CD track of that
// number; a number above the count, 0, or (in random order) one that names no audio track is
// dropped with the digits and play goes on.
TEST_F(CdMode, KeypadSelection) {
    struct select_case {
        int random;
        const char *digits;
        int track;  // CD track after the advance, 0: dropped
    };
    const select_case cases[] = {
        {0, "1", 2}, {0, "4", 5}, {0, "5", 0}, {0, "0", 0}, {0, "0000002", 3},
        {1, "3", 3}, {1, "4", 4}, {1, "2", 2}, {1, "5", 0}, {1, "1", 0},
    };
    for (const select_case &c : cases) {
        SCOPED_TRACE(std::string(c.random ? "random " : "disc order ") + c.digits);
        reset_mode();
        list(4, {2, 0, 3, 1});  // random order: CD tracks 4, 2, 5, 3
        vorn_random_play = c.random;
        cd_position = 1;
        typed(c.digits);
        keypad_timer_calls().clear();
        const bool selected = vorn_cd_keypad_selection();
        EXPECT_EQ(keypad_timer_calls(), (std::vector<long>{-1}));
        EXPECT_FALSE(timeout_flag);
        EXPECT_EQ(selected, c.track != 0);
        if (selected) {
            EXPECT_EQ(track_sel_pos, static_cast<int>(std::strlen(c.digits)));
            vorn_cd_track_end();
            EXPECT_EQ(vorn_cd_current_track(), c.track);
        } else {
            EXPECT_EQ(track_sel_pos, 0);
            EXPECT_EQ(std::string(vorn_selection_buffer, 8), std::string(8, '\0'));
            EXPECT_EQ(cd_position, 1);
        }
    }
    vorn_random_play = 0;
}

// While paused the clock holds at the time the pause began; a track that starts while paused
// shows 0:00 and holds there, not at the previous track's time.
TEST_F(CdMode, ClockHoldsWhilePaused) {
    _vorn_cd_init();
    vorn_cd_track_start();
    EXPECT_STREQ(current_filename, "CD TRACK 2");
    EXPECT_STREQ(vorn_filename, "CD TRACK 2");
    cd_seconds = 5;
    EXPECT_FALSE(vorn_cd_pass());
    EXPECT_EQ(vorn_track_number, 2);
    EXPECT_STREQ(vorn_time, " 0:05");
    vorn_paused = 1;
    cd_seconds = 7;
    EXPECT_FALSE(vorn_cd_pass());
    EXPECT_EQ(cd_seconds, 5);
    EXPECT_STREQ(vorn_time, " 0:05");

    cd_position = 1;
    vorn_cd_track_start();
    cd_seconds = 1;
    EXPECT_FALSE(vorn_cd_pass());
    EXPECT_EQ(cd_seconds, 0);
    EXPECT_STREQ(vorn_time, " 0:00");
    EXPECT_EQ(vorn_track_number, 3);
    // The track was sent its PLAY AUDIO all the same.
    EXPECT_TRUE(mscdex::drive_player()->held());
}

// The sleep timer's fade step runs in the CD loop's foreground and lowers the drive's volume;
// at volume 0 it ends the mode.
TEST_F(CdMode, SleepFadeReachesTheDrive) {
    _vorn_cd_init();
    vorn_cd_track_start();
    vorn_volume = 2;
    vol_up_down_speed = 1;
    vorn_sleep_state.fade_requests = 1;
    EXPECT_FALSE(vorn_cd_pass());
    int left = 0, right = 0;
    mscdex_get_volume(&left, &right);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    vorn_volume = 0;
    vorn_sleep_state.fade_requests = 1;
    EXPECT_TRUE(vorn_cd_pass());
    EXPECT_TRUE(quit_flag);
}

// With continuous play, tracks that end before the drive plays them are each said "could not
// be played", and a whole round of them ends the mode instead of cycling for ever; one track
// that plays keeps the round going.
TEST_F(CdMode, ARoundOfTracksThatNeverPlayEndsTheMode) {
    continuous_play = 1;
    _vorn_cd_init();
    const realint::real_mode_handler drive = realint::set_real_mode_handler(0x2F, plays_nothing);
    // Plays tracks until the mode ends or `most` tracks have started; the tracks started. A
    // track the drive plays is ended with the next-track action once a pass saw it playing.
    auto play = [](int most) {
        int started = 0;
        do {
            vorn_cd_track_start();
            if (++started > most) break;
            for (int pass = 0; !vorn_cd_pass(); ++pass) {
                if (cd_track_heard) vorn_cd_next_track();
                if (pass > 100) return -1;
            }
        } while (!vorn_cd_track_end());
        return started;
    };
    silent_starts = {2, 3, 4, 5};
    testing::internal::CaptureStdout();
    EXPECT_EQ(play(12), 4);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(quit_flag);
    for (int t : {2, 3, 4, 5})
        EXPECT_NE(said.find("Error: CD TRACK " + std::to_string(t) + " could not be played.\n"), std::string::npos) << said;

    // The mode again, from its set-up, with one track that plays.
    quit_flag = 0;
    _vorn_cd_init();
    silent_starts = {2, 4, 5};
    testing::internal::CaptureStdout();
    EXPECT_EQ(play(9), 10);
    said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(quit_flag) << said;
    EXPECT_EQ(said.find("CD TRACK 3 could not"), std::string::npos);
    silent_starts.clear();
    realint::set_real_mode_handler(0x2F, drive);
    continuous_play = 0;
}

// The set-up's fatal cases, each with its message and exit code -1: no drive, an unreadable
// table of contents, a disc without audio tracks.
TEST_F(CdMode, InitFailures) {
    ::setenv("VORN_CDROM", drive_.dir().at("none.cue").c_str(), 1);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            _vorn_cd_init();
        },
        ::testing::ExitedWithCode(255), "^_vorn_cd_init\\(\\): Error initialising CD module\\.\n$");

    ::setenv("VORN_CDROM", drive_.disc().cue.c_str(), 1);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            realint::set_real_mode_handler(0x2F, not_ready);
            _vorn_cd_init();
        },
        ::testing::ExitedWithCode(255),
        "^Unable to determine number of tracks on the CD\nCheck there is a CD inserted and the drive is\n"
        "installed properly\\.\n$");

    temp_dir data_only;
    const cd_image::image d = cd_image::write(data_only, 300, {});
    ::setenv("VORN_CDROM", d.cue.c_str(), 1);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            _vorn_cd_init();
        },
        ::testing::ExitedWithCode(255), "^There are no audio tracks on the CD\n$");
}

}  // namespace
