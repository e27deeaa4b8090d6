// The sleep timer: the period in 64 bits, the minute count that fires once, the fade
// setting, and the fade steps carried out by vorn_sleep_poll, with the timer service and the
// volume-down action replaced by fakes (the callbacks are called directly, as the timer
// thread would).
#include "tests/unit/allegro_once.h"
#include "core/options.h"
#include "core/sleep.h"
#include "core/startup.h"
#include "core/state.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the fakes saw.
struct Installed {
    void (*proc)();
    int ticks;
};
std::vector<Installed> installs;
std::vector<void (*)()> removals;
int volume_down_calls = 0;

int fake_install(void (*proc)(), int ticks) {
    installs.push_back({proc, ticks});
    return 0;
}
void fake_remove(void (*proc)()) { removals.push_back(proc); }
// Behaves as the volume-down action does: one step of vol_up_down_speed, not below 0, and
// nothing at all while paused.
int fake_volume_down() {
    ++volume_down_calls;
    if (vorn_paused) return 0;
    vorn_volume -= vol_up_down_speed;
    if (vorn_volume < 0) vorn_volume = 0;
    return 0;
}

class Sleep : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test_install_allegro(); }
    void SetUp() override {
        vorn_core_reset();
        reset();
        installs.clear();
        removals.clear();
        volume_down_calls = 0;
        settings("");
    }
    void TearDown() override {
        vorn_core_reset();
        set_config_data("", 0);
    }
    // The timer disarmed and no quit asked for, with the fakes in place of the services.
    static void reset() {
        vorn_sleep_reset();
        quit_flag = 0;
        vorn_sleep_services = {fake_install, fake_remove, fake_volume_down};
    }
    // The settings file the timer reads its [options] from.
    static void settings(const std::string &text) { set_config_data(text.c_str(), static_cast<int>(text.size())); }
    // Runs `n` minute ticks of the timer thread.
    static void minutes(int n) {
        for (int i = 0; i < n; ++i) sleep_minute_tick();
    }
    // Runs the fade: `n` half-second ticks, each followed by one foreground pass.
    static void fade_steps(int n) {
        for (int i = 0; i < n; ++i) {
            sleep_fade_step();
            vorn_sleep_poll();
        }
    }
};

TEST(SleepPeriod, ComputedIn64Bits) {
    EXPECT_EQ(sleep_ticks_per_minute, 71590860);
    EXPECT_EQ(sleep_fade_ticks, 596590);
    struct Case {
        int minutes;
        int64_t ticks;
    } cases[] = {{1, 71590860},          {29, 2076134940},          {30, 2147725800},
                 {45, 3221588700},       {120, 8590903200},         {0, 0},
                 {-5, -357954300},       {INT32_MAX, int64_t{INT32_MAX} * 71590860}};
    for (const auto &c : cases) EXPECT_EQ(vorn_sleep_period_ticks(c.minutes), c.ticks) << c.minutes;
    // From 30 minutes on the period no longer fits the timer's signed 32-bit count.
    EXPECT_GT(vorn_sleep_period_ticks(30), int64_t{INT32_MAX});
}

TEST_F(Sleep, BelowOneMinuteNothingIsArmed) {
    for (int m : {0, -1, -120}) {
        vorn_sleep_init(m);
        minutes(200);
        EXPECT_TRUE(installs.empty()) << m;
        EXPECT_EQ(quit_flag.load(), 0) << m;
    }
}

TEST_F(Sleep, FiresOnceAfterTheGivenMinutes) {
    settings("[options]\nsleep_fade = no\n");
    vorn_sleep_init(45);
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].proc, sleep_minute_tick);
    EXPECT_EQ(installs[0].ticks, 71590860);  // one minute, well inside the 32-bit count
    minutes(44);
    EXPECT_EQ(quit_flag.load(), 0);
    EXPECT_TRUE(removals.empty());
    minutes(1);
    EXPECT_EQ(quit_flag.load(), -1);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0], sleep_minute_tick);
    EXPECT_EQ(installs.size(), 1u);  // no fade clock

    // A late tick after the removal, and the quit cleared by the CD mode's end: not again.
    quit_flag = 0;
    minutes(100);
    EXPECT_EQ(quit_flag.load(), 0);
    vorn_volume = 10;
    vorn_sleep_poll();
    EXPECT_EQ(quit_flag.load(), 0);
    EXPECT_EQ(volume_down_calls, 0);
}

TEST_F(Sleep, TwoHoursCountAllTheirMinutes) {
    settings("[options]\nsleep_fade = no\n");
    vorn_sleep_init(120);
    minutes(119);
    EXPECT_EQ(quit_flag.load(), 0);
    minutes(1);
    EXPECT_EQ(quit_flag.load(), -1);
}

TEST_F(Sleep, OnlyYesInAnyCaseTurnsTheFadeOn) {
    struct Case {
        const char *ini;
        bool fade;
    } cases[] = {
        {"", true},  // default "yes"
        {"[options]\nsleep_fade = YES\n", true},
        {"[options]\nsleep_fade = yEs\n", true},
        {"[options]\nsleep_fade = on\n", false},
        {"[options]\nsleep_fade = true\n", false},
        {"[options]\nsleep_fade = 1\n", false},
        {"[options]\nsleep_fade = no\n", false},
        {"[options]\nsleep_fade = yes please\n", false},
    };
    for (const auto &c : cases) {
        reset();
        installs.clear();
        settings(c.ini);
        vorn_sleep_init(1);
        EXPECT_EQ(sleep_fade_enabled != 0, c.fade) << c.ini;
        minutes(1);
        if (c.fade) {
            ASSERT_EQ(installs.size(), 2u) << c.ini;
            EXPECT_EQ(installs[1].proc, sleep_fade_step);
            EXPECT_EQ(installs[1].ticks, 596590);
            EXPECT_EQ(quit_flag.load(), 0) << c.ini;
        } else {
            EXPECT_EQ(installs.size(), 1u) << c.ini;
            EXPECT_EQ(quit_flag.load(), -1) << c.ini;
        }
    }
}

TEST_F(Sleep, FadeStepsDownThenQuits) {
    vol_up_down_speed = 1;
    vorn_volume = 3;
    vorn_sleep_init(1);
    minutes(1);
    vorn_sleep_poll();  // no tick yet: nothing happens
    EXPECT_EQ(vorn_volume, 3);
    std::vector<int> volumes;
    for (int i = 0; i < 3; ++i) {
        fade_steps(1);
        volumes.push_back(vorn_volume);
        EXPECT_EQ(quit_flag.load(), 0);
    }
    EXPECT_EQ(volumes, (std::vector<int>{2, 1, 0}));
    fade_steps(1);  // the step after the volume reached 0
    EXPECT_EQ(quit_flag.load(), -1);
    EXPECT_EQ(volume_down_calls, 3);
    // The quit is asked for again after start-up cleared it (the fade ended the CD mode): at
    // the next pass already, not only at the next tick, so the files after the disc are not
    // heard meanwhile.
    quit_flag = 0;
    vorn_sleep_poll();
    EXPECT_EQ(quit_flag.load(), -1);
    quit_flag = 0;
    fade_steps(1);
    EXPECT_EQ(quit_flag.load(), -1);
    EXPECT_EQ(volume_down_calls, 3);
}

TEST_F(Sleep, FullVolumeTakes255Steps) {
    vol_up_down_speed = 1;
    vorn_volume = 255;
    vorn_sleep_init(1);
    minutes(1);
    fade_steps(255);
    EXPECT_EQ(vorn_volume, 0);
    EXPECT_EQ(quit_flag.load(), 0);
    fade_steps(1);
    EXPECT_EQ(quit_flag.load(), -1);
}

TEST_F(Sleep, TicksThatPiledUpMakeOneStep) {
    vol_up_down_speed = 1;
    vorn_volume = 10;
    vorn_sleep_init(1);
    minutes(1);
    for (int i = 0; i < 5; ++i) sleep_fade_step();
    vorn_sleep_poll();
    vorn_sleep_poll();
    EXPECT_EQ(vorn_volume, 9);
    EXPECT_EQ(volume_down_calls, 1);
}

TEST_F(Sleep, PauseHoldsTheFadeAndSpeedZeroNeverEnds) {
    vol_up_down_speed = 1;
    vorn_volume = 2;
    vorn_paused = -1;
    vorn_sleep_init(1);
    minutes(1);
    fade_steps(20);
    EXPECT_EQ(vorn_volume, 2);
    EXPECT_EQ(quit_flag.load(), 0);
    vorn_paused = 0;
    fade_steps(3);
    EXPECT_EQ(quit_flag.load(), -1);

    reset();
    vol_up_down_speed = 0;
    vorn_volume = 2;
    vorn_sleep_init(1);
    minutes(1);
    fade_steps(50);
    EXPECT_EQ(vorn_volume, 2);
    EXPECT_EQ(quit_flag.load(), 0);
}

}  // namespace
