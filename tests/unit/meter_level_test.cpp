// The level meter: raw level from scope samples, smoothing, peak hold and fall (counted in
// milliseconds of a fake clock), the text scope bar and the beat test at the edges of its
// threshold.
#include "core/engine.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/startup.h"
#include "core/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The fake clock: each meter call finds it `clock_step` ms further on.
long long clock_now = 0;
long long clock_step = 1;
long long fake_clock() { return clock_now += clock_step; }

// A fake current engine whose scope the test fills; the core starts from its program-start
// values (text mode, no graphics, the meter on the fake clock) and goes back to them.
class Meter : public ::testing::Test {
protected:
    void SetUp() override {
        vorn_core_reset();
        saved_engine_ = audio_engine_current;
        engine_ = audio_engine{};
        audio_engine_current = &engine_;
        text_scope_smooth = 0;
        text_scope_char[0] = '#';
        vorn_meter_clock = fake_clock;
        clock_now = 1000000;
        clock_step = 1;
    }
    void TearDown() override {
        audio_engine_current = saved_engine_;
        vorn_core_reset();
    }
    // Scope samples whose pair means run from `low` to `high` (one interleaved block, the
    // way an engine may point both channels at it).
    void swing(int low, int high) {
        samples_.assign(1024, static_cast<uint16_t>(low));
        samples_[7] = static_cast<uint16_t>(high);
        engine_.scope_left = engine_.scope_right = samples_.data();
        engine_.scope_length = 1024;
    }
    void silence() { swing(0x8000, 0x8000); }
    void no_samples() {
        engine_.scope_left = engine_.scope_right = nullptr;
        engine_.scope_length = 0;
    }
    // Runs `n` passes, each `clock_step` ms after the one before; the level of the last.
    int passes(int n) {
        int level = 0;
        for (int i = 0; i < n; ++i) level = vorn_update_meter();
        return level;
    }

    audio_engine engine_{};
    std::vector<uint16_t> samples_;
    audio_engine *saved_engine_ = nullptr;
};

TEST(MeterRawLevel, FromScopeSamples) {
    std::vector<uint16_t> lo(16, 0), hi(16, 65535), mid(16, 0x8000), half(16, 0x8000);
    half[3] = 0x8000 + 16384;
    struct Case {
        const char *what;
        const uint16_t *left, *right;
        int n, raw;
    } cases[] = {
        {"constant full-scale samples", hi.data(), hi.data(), 16, 0},  // all means equal
        {"silence", mid.data(), mid.data(), 16, 0},
        {"a quarter swing", half.data(), half.data(), 16, 16},
        {"no left samples", nullptr, hi.data(), 16, -64},
        {"no right samples", lo.data(), nullptr, 16, -64},
        {"zero length", mid.data(), mid.data(), 0, -64},
        {"negative length", mid.data(), mid.data(), -5, -64},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vorn_meter_raw_level(c.left, c.right, c.n), c.raw) << c.what;

    // Pair means of 0 and 65535 (the sum is formed in 32 bits, not in 16).
    std::vector<uint16_t> l = {0, 65535}, r = {0, 65535};
    EXPECT_EQ(vorn_meter_raw_level(l.data(), r.data(), 2), 64);
    // Left and right opposite: every mean is the same, so nothing moves.
    std::vector<uint16_t> a = {0, 65535}, b = {65535, 0};
    EXPECT_EQ(vorn_meter_raw_level(a.data(), b.data(), 2), 0);
}

TEST_F(Meter, FullSwingLightsEveryCellAndThePeakShowsNoMark) {
    swing(0, 65535);
    EXPECT_EQ(vorn_update_meter(), 64);
    EXPECT_EQ(vorn_vu, 64);
    EXPECT_EQ(vu_peak, 64);
    EXPECT_EQ(std::string(vorn_scope_bar), "[" + std::string(64, '#') + "]");
}

TEST_F(Meter, SilenceShowsThePeakMarkInCellZero) {
    silence();
    EXPECT_EQ(vorn_update_meter(), 0);
    EXPECT_EQ(std::string(vorn_scope_bar), "[|" + std::string(63, '-') + "]");
}

TEST_F(Meter, MissingScopeReadsAsSilenceNeverACrash) {
    no_samples();
    EXPECT_EQ(vorn_update_meter(), 0);
    engine_.scope_length = 1024;  // a length but no buffers yet
    EXPECT_EQ(vorn_update_meter(), 0);
    audio_engine_current = nullptr;
    EXPECT_EQ(vorn_update_meter(), 0);
    EXPECT_EQ(std::string(vorn_scope_bar), "[|" + std::string(63, '-') + "]");
}

TEST_F(Meter, SmoothingCoversAnEighthOfTheWayEachMillisecond) {
    text_scope_smooth = -1;
    swing(0, 65535);
    std::vector<int> rising;
    for (int i = 0; i < 4; ++i) rising.push_back(vorn_update_meter());
    EXPECT_EQ(rising, (std::vector<int>{8, 15, 21, 26}));

    // From 64 down: silence falls to 56, missing samples (raw -64) faster, to 48.
    vorn_meter_state.previous_level = 64;
    silence();
    EXPECT_EQ(vorn_update_meter(), 56);
    vorn_meter_state.previous_level = 64;
    no_samples();
    EXPECT_EQ(vorn_update_meter(), 48);
    // Near zero the arithmetic shift rounds down, so the level reaches 0.
    vorn_meter_state.previous_level = 1;
    silence();
    EXPECT_EQ(vorn_update_meter(), 0);
}

TEST_F(Meter, SmoothingIsOffWithGraphicsOrTheSettingOff) {
    swing(0, 65535);
    text_scope_smooth = 0;
    EXPECT_EQ(vorn_update_meter(), 64);
}

TEST_F(Meter, PeakHoldsAThousandMillisecondsThenFallsEveryFifty) {
    swing(0, 65535);
    vorn_update_meter();
    silence();
    passes(999);
    EXPECT_EQ(vu_peak, 64);
    passes(1);
    EXPECT_EQ(vu_peak, 63);
    passes(49);
    EXPECT_EQ(vu_peak, 63);
    passes(1);
    EXPECT_EQ(vu_peak, 62);
    EXPECT_EQ(vorn_vu, 0);
    // The mark stands in the peak's cell.
    EXPECT_EQ(vorn_scope_bar[1 + 62], '|');
}

TEST_F(Meter, SilentPeakIsMinusOneForOneMillisecondInEvery1001) {
    silence();
    std::vector<int> minus_one_at;
    for (int pass = 1; pass <= 3003; ++pass) {
        vorn_update_meter();
        if (vu_peak == -1) minus_one_at.push_back(pass);
        ASSERT_GE(vu_peak, -1);
    }
    EXPECT_EQ(minus_one_at, (std::vector<int>{1000, 2001, 3002}));
}

TEST_F(Meter, TrackStartClearsPeakButNotThePreviousLevel) {
    text_scope_smooth = -1;
    vorn_meter_state = {64, 500, 64, 0};
    vu_peak_reset = -1;
    silence();
    EXPECT_EQ(vorn_update_meter(), 56);  // smoothed from the last track's level
    EXPECT_EQ(vu_peak, 56);              // the old peak of 64 is gone
    EXPECT_EQ(vorn_meter_state.hold, 0);
    EXPECT_EQ(vu_peak_reset, 0);
}

// A loop that waits for events calls the meter 10 to 100 times a second: each call counts
// the milliseconds since the one before, so the bar keeps the pace it had at a thousand
// calls a second.
TEST_F(Meter, CallsFarApartCountEveryMillisecondBetweenThem) {
    text_scope_smooth = -1;
    swing(0, 65535);
    clock_step = 3;
    vorn_update_meter();  // the first call counts one millisecond
    EXPECT_EQ(vorn_update_meter(), 26);  // three more: 8, 15, 21, 26
    clock_step = 0;
    EXPECT_EQ(vorn_update_meter(), 26);  // the same millisecond: no step

    vorn_meter_state = {};
    text_scope_smooth = 0;
    clock_step = 40;
    swing(0, 65535);
    vorn_update_meter();
    silence();
    passes(24);                                  // 960 ms of silence
    EXPECT_EQ(vu_peak, 64);
    passes(1);                                   // 1000 ms: the hold is over, one fall
    EXPECT_EQ(vu_peak, 63);
    passes(5);                                   // 200 ms more: four more falls
    EXPECT_EQ(vu_peak, 59);

    // A call long after the one before (a second-long beep, a stop) lets everything settle,
    // and a clock that went back counts nothing.
    clock_step = 60000;
    passes(1);
    EXPECT_EQ(vu_peak, 0);
    clock_step = -5;
    swing(0x8000, 0x8000 + 16384);
    EXPECT_EQ(vorn_update_meter(), 16);
    EXPECT_EQ(vu_peak, 16);  // a louder level lifts the peak at once all the same
}

TEST_F(Meter, CellCharacterZeroLeavesTheLitCellsOut) {
    text_scope_char[0] = 0;
    swing(0x8000, 0x8000 + 16384);  // level 16
    vorn_update_meter();
    EXPECT_EQ(std::string(vorn_scope_bar), "[|" + std::string(47, '-') + "]");  // peak at 16
}

TEST(MeterBar, CellsForLevelAndPeak) {
    struct Case {
        int level, peak;
        char cell;
        std::string bar;
    } cases[] = {
        {0, 0, '#', "[|" + std::string(63, '-') + "]"},
        {3, 5, '#', "[###--|" + std::string(58, '-') + "]"},
        {5, 2, '#', "[##|##" + std::string(59, '-') + "]"},
        {64, 64, '#', "[" + std::string(64, '#') + "]"},
        {64, 63, '#', "[" + std::string(63, '#') + "|]"},
        {0, -1, '#', "[" + std::string(64, '-') + "]"},
        {10, 20, '\0', "[" + std::string(10, '-') + "|" + std::string(43, '-') + "]"},
        {10, 4, '\0', "[|" + std::string(54, '-') + "]"},
        {2, 0, static_cast<char>(254), "[|\xfe" + std::string(62, '-') + "]"},
    };
    for (const auto &c : cases) {
        char bar[67];
        std::memset(bar, 'x', sizeof bar);
        vorn_meter_build_bar(bar, c.level, c.peak, c.cell);
        EXPECT_EQ(std::string(bar), c.bar) << "level " << c.level << " peak " << c.peak;
    }
}

TEST(MeterBeat, ThresholdEdges) {
    vorn_core_reset();
    struct Case {
        int sync, threshold, level, previous;
        bool beat;
    } cases[] = {
        {-1, 0, 9, 0, true},     // 999.0 still passes when the previous level was 0
        {-1, 0, 64, 1, false},
        {-1, 5, 8, 0, false},    // a level of exactly 8 is never a beat
        {-1, 10, 8, 64, false},
        {-1, 10, 9, 64, true},   // -1.0: every level above 8
        {-1, 4, 20, 10, false},  // 2.0: equal is not greater
        {-1, 4, 21, 10, true},
        {-1, 5, 35, 20, false},  // 1.75 x 20 = 35
        {-1, 5, 36, 20, true},
        {0, 10, 64, 0, false},   // beat sync off
    };
    for (const auto &c : cases) {
        sync_to_beats = c.sync;
        current_threshold = c.threshold;
        EXPECT_EQ(vorn_meter_is_beat(c.level, c.previous), c.beat)
            << "threshold " << c.threshold << " level " << c.level << " previous " << c.previous;
    }
    // Slot 11 holds the "-beatsync" value.
    sync_to_beats = -1;
    current_threshold = 11;
    beat_thresholds[11] = 1.5f;
    EXPECT_FALSE(vorn_meter_is_beat(30, 20));
    EXPECT_TRUE(vorn_meter_is_beat(31, 20));
    vorn_core_reset();
}

}  // namespace
