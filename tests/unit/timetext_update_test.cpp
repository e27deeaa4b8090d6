// The time texts: elapsed and remaining time, rewritten only while the elapsed seconds grow
// (or when forced), five characters at most, the CD clock in CD mode, and no division by a
// zero rate or overflow on large files.
#include "cd/cd.h"
#include "core/engine.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/timetext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

class TimeText : public ::testing::Test {
protected:
    void SetUp() override {
        vorn_core_reset();
        vorn_cd_reset();
        saved_engine_ = audio_engine_current;
        engine_ = audio_engine{};
        engine_.bitrate = 128;
        engine_.frequency = 44100;
        audio_engine_current = &engine_;
        current_file_size = 4180000;
        cd_mode = 0;
    }
    void TearDown() override {
        audio_engine_current = saved_engine_;
        cd_mode = 0;
        vorn_cd_reset();
        vorn_core_reset();
    }
    // Runs the update at `elapsed` seconds.
    void at(int elapsed, int force = 0) {
        engine_.elapsed_seconds = elapsed;
        vorn_update_time(force);
    }
    std::string elapsed_text() const { return vorn_time; }
    std::string remaining_text() const { return vorn_time_remaining; }

    audio_engine engine_{};
    audio_engine *saved_engine_ = nullptr;
};

TEST(TrackLength, FromSizeBitRateAndSampleRate) {
    EXPECT_NEAR(vorn_track_length(4180000, 128, 44100), 261.25, 0.01);
    EXPECT_NEAR(vorn_track_length(417.96, 128, 44100), 1152.0 / 44100, 1e-4);  // one frame
    EXPECT_EQ(vorn_track_length(4180000, 0, 44100), 0.0);
    EXPECT_EQ(vorn_track_length(4180000, 128, 0), 0.0);
    EXPECT_EQ(vorn_track_length(4180000, -8, 44100), 0.0);
    // 2 GiB and more at a low rate: hours, not an overflowed count.
    EXPECT_NEAR(vorn_track_length(4294967296.0, 8, 8000), 4294967296.0 / 1000.0, 1.0);
}

TEST_F(TimeText, ElapsedAndRemaining) {
    at(1);
    EXPECT_EQ(elapsed_text(), " 0:01");
    EXPECT_EQ(remaining_text(), " 4:20");
    at(187);
    EXPECT_EQ(elapsed_text(), " 3:07");
    EXPECT_EQ(remaining_text(), " 1:14");
}

TEST_F(TimeText, HundredMinutesAndMoreKeepFiveCharacters) {
    current_file_size = INT_MAX;
    struct Case {
        int elapsed;
        const char *text;
    } cases[] = {{5999, "99:59"}, {6005, "100:0"}, {60000, "1000:"}, {600000, "10000"}};
    for (const auto &c : cases) {
        at(c.elapsed, 1);
        EXPECT_EQ(elapsed_text(), c.text) << c.elapsed;
        EXPECT_LE(std::strlen(vorn_time_remaining), 5u);
    }
}

TEST_F(TimeText, RemainingNeverBelowZero) {
    at(300);  // past the 261 seconds the size gives
    EXPECT_EQ(remaining_text(), " 0:00");
    current_file_size = -1;  // a size that could not be read
    at(301);
    EXPECT_EQ(remaining_text(), " 0:00");
}

TEST_F(TimeText, ZeroRatesGiveNoRemainingTime) {
    for (auto rates : {std::pair{0, 44100}, std::pair{128, 0}, std::pair{0, 0}}) {
        engine_.bitrate = rates.first;
        engine_.frequency = rates.second;
        at(5, 1);
        EXPECT_EQ(elapsed_text(), " 0:05");
        EXPECT_EQ(remaining_text(), " 0:00");
    }
}

TEST_F(TimeText, LargestFileDoesNotOverflow) {
    current_file_size = INT_MAX;
    engine_.bitrate = 8;
    engine_.frequency = 8000;
    at(0);
    // 2^31 bytes at 1000 bytes a second: 35791 minutes, of which five characters show.
    EXPECT_EQ(remaining_text(), "35791");
}

TEST_F(TimeText, RewrittenOnlyWhenElapsedGrowsUnlessForced) {
    at(10);
    EXPECT_EQ(elapsed_text(), " 0:10");
    std::strcpy(vorn_time, " 0:00");  // the track loop's text at a track start
    at(10);
    EXPECT_EQ(elapsed_text(), " 0:00");  // same second: kept
    at(3);
    EXPECT_EQ(elapsed_text(), " 0:00");  // a drop is remembered, not shown
    at(4);
    EXPECT_EQ(elapsed_text(), " 0:04");  // grew from the remembered 3
    at(2, 1);                             // a forced call after a rewind
    EXPECT_EQ(elapsed_text(), " 0:02");
    EXPECT_EQ(remaining_text(), " 4:19");
}

TEST_F(TimeText, SixthCharacterIsAlwaysTheEnd) {
    at(10);
    std::strcpy(vorn_time, "1234567");
    std::strcpy(vorn_time_remaining, "7654321");
    at(10);  // no rewrite
    EXPECT_EQ(elapsed_text(), "12345");
    EXPECT_EQ(remaining_text(), "76543");
}

TEST_F(TimeText, CdModeShowsTheCdClock) {
    cd_mode = 1;
    cd_seconds = 75;
    engine_.elapsed_seconds = 999;  // the engine is not asked
    vorn_update_time(0);
    EXPECT_EQ(elapsed_text(), " 1:15");
    EXPECT_EQ(remaining_text(), " 0:00");
}

TEST_F(TimeText, NoEngineYet) {
    audio_engine_current = nullptr;
    vorn_update_time(1);
    EXPECT_EQ(elapsed_text(), " 0:00");
    EXPECT_EQ(remaining_text(), " 0:00");
}

}  // namespace
