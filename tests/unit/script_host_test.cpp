// The script host: the driver banner, the scripts' delay and its tick, and an input script
// started, polled, given twice and released as the player does it.
#include "controls_fixture.h"
#include "core/engine.h"
#include "core/inifile.h"
#include "core/sleep.h"
#include "dosfs_tempdir.h"
#include "scripts/host.h"
#include "scripts/scripts.h"

#include "platform/system/wake.h"

#include <csignal>
#include <string>
#include <unistd.h>

using namespace scriptengine;

namespace {

TEST(ScriptBanner, LinesAndTexts) {
    // All 256 bytes are 'n' with no terminator, so the banner has to stop at the array's size by
    // itself. The expected text holds exactly 256 of them, and reading on would show up as extra
    // characters.
    char unterminated[256];
    std::memset(unterminated, 'n', sizeof unterminated);
    testing::internal::CaptureStdout();
    script_banner("VORN INPUT Driver\n", "Keys", 1.256f, "", "me@example.org", "What it does");
    script_banner("VORN LCD Driver\n", unterminated, 0.0f, "", "", "");
    std::string out = testing::internal::GetCapturedStdout();
    const std::string rule(70, '=');
    // The whole output is compared, so the blank lines after the description count too. The
    // version is rounded to two decimals: 1.256 prints as 1.26.
    EXPECT_EQ(out, rule + "\nVORN INPUT Driver\n" + rule +
                       "\nDriver name        : Keys\n"
                       "Driver version     : 1.26\n"
                       "Author name        : \n"
                       "Author email       : me@example.org\n"
                       "Driver description : What it does\n\n\n" +
                       rule + "\nVORN LCD Driver\n" + rule + "\nDriver name        : " + std::string(256, 'n') +
                       "\nDriver version     : 0.00\nAuthor name        : \nAuthor email       : \n"
                       "Driver description : \n\n\n");
}

// The hooks set below are lambdas without captures, so they count in variables at namespace scope.
// SetUp zeroes both, which lets a test expect absolute counts.
int decodes = 0;
int fade_steps = 0;

// The player's controls with a counting engine behind them.
class ScriptDelay : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine_ = audio_engine{};
        engine_.decode_frame = [] {
            ++decodes;
            return 0;
        };
        // The current engine becomes a member of this fixture, so the earlier pointer is kept for
        // TearDown to put back before the member is destroyed.
        saved_engine_ = audio_engine_current;
        audio_engine_current = &engine_;
        vorn_sleep_services.volume_down = [] {
            ++fade_steps;
            return 0;
        };
        decodes = fade_steps = 0;
    }
    void TearDown() override {
        audio_engine_current = saved_engine_;
        ControlsTest::TearDown();
    }
    audio_engine engine_{};
    audio_engine *saved_engine_ = nullptr;
};

TEST_F(ScriptDelay, NoTimeOrANegativeOneRunsOneTick) {
    // Even a wait of 0 ms does one tick, seen as one decoded frame.
    script_delay(0);
    EXPECT_EQ(decodes, 1);
    script_delay(-5);  // not a wait of 49 days
    EXPECT_EQ(decodes, 2);
}

TEST_F(ScriptDelay, AQuitEndsTheWaitAtOnce) {
    // The flag is up before the call, yet one tick still runs: a wait of ten minutes ends with
    // decodes at 1.
    quit_flag = -1;
    script_delay(600000);
    EXPECT_EQ(decodes, 1);
    // A quit that an action of the delay's own controls asks for ends it too.
    quit_flag = 0;
    // Here the flag starts at 0 and only the held key can raise it, so the delay must handle the
    // controls itself or the test would sit out the ten minutes.
    bind(ACTION_QUIT, KEY_ESC);
    key[KEY_ESC] = -1;
    script_delay(600000);
    EXPECT_EQ(quit_flag.load(), -1);
}

// A script looping on delay never leaves the player's code for long, yet each delay returns at
// once: delay(0), and any delay once a quit is asked for. A signal's request must end the
// process from inside the delay itself, by the way every wait leaves (exit 128 + signal).
TEST_F(ScriptDelay, ASignalsRequestEndsTheProcessFromInsideTheDelay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int ms : {0, 100}) {
        EXPECT_EXIT(
            {
                ::alarm(10);  // a delay that returns leaves the loop below to the alarm
                quit_flag = ms ? -1 : 0;
                wake::request_signal(SIGTERM);
                for (;;) script_delay(ms);
            },
            ::testing::ExitedWithCode(128 + SIGTERM), "")
            << "delay(" << ms << ")";
    }
}

// One tick lifts the pause through the held key and still decodes nothing, so the pause that
// counts for decoding is the one in force when the tick began.
TEST_F(ScriptDelay, WhilePausedItDecodesNothingButTheControlsRun) {
    vorn_paused = -1;
    bind(ACTION_PAUSE, KEY_P);
    key[KEY_P] = -1;
    script_delay(0);
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(vorn_paused, 0);
}

TEST_F(ScriptDelay, SeekingIsLeftOutAndAnEndOfTrackActsThroughItsFlag) {
    // Static so that the lambda can reach it without a capture, and zeroed by hand because it
    // outlives a single run of the test.
    static int seeks;
    seeks = 0;
    engine_.fast_forward = [](int) {
        ++seeks;
        return 1;
    };
    bind(ACTION_FAST_FORWARD, KEY_CLOSEBRACE);
    key[KEY_CLOSEBRACE] = -1;
    script_delay(0);
    EXPECT_EQ(seeks, 0);
    // The seek key is let go first, leaving the next-track key as the only one held for the second
    // tick.
    key[KEY_CLOSEBRACE] = 0;
    bind(ACTION_NEXT_TRACK, KEY_ENTER);
    key[KEY_ENTER] = -1;
    script_delay(0);
    EXPECT_EQ(track_end_flag.load(), -1);
}

TEST_F(ScriptDelay, ItCarriesOutTheSleepTimersFadeSteps) {
    vorn_volume = 10;
    // One request is pending, so a single tick must call the volume_down hook exactly once.
    vorn_sleep_state.fade_requests = 1;
    script_delay(0);
    EXPECT_EQ(fade_steps, 1);
}

// An input script started as "-indrv" does it: settings file, banner, poll, release.
class InputDriver : public ScriptDelay {
protected:
    void SetUp() override {
        ScriptDelay::SetUp();
        saved_ini_ = vorn_ini_file;
        std::snprintf(vorn_ini_file, sizeof vorn_ini_file, "%s", dir_.at("vorn.ini").c_str());
    }
    void TearDown() override {
        vorn_input_driver_exit();
        vorn_scripts_reset();
        std::snprintf(vorn_ini_file, sizeof vorn_ini_file, "%s", saved_ini_.c_str());
        vorn_select_settings();  // this test's file is let go
        set_config_data("", 0);
        ScriptDelay::TearDown();
    }
    // Writes the script and a vorn.ini naming it (relative to the program's folder), and
    // starts it; the banner it printed.
    std::string start(const std::string &source) {
        dir_.write("drivers/in.c", source);
        dir_.write("vorn.ini", "[input]\ndriver = drivers\\in.c\n");
        testing::internal::CaptureStdout();
        input_driver_enabled = -1;
        vorn_input_driver_start();
        return testing::internal::GetCapturedStdout();
    }
    temp_dir dir_;
    std::string saved_ini_;
};

// Put in front of the test scripts, so a body can use these names without declaring them. An
// import binds to what the host registered under that name.
const char *const header =
    "import char input_driver_name[256];\n"
    "import int input_driver_return_value;\n"
    "import int sprintf(char *, const char *, ...);\n"
    "import void delay(int ms);\n"
    "import void remove_keyboard(void);\n"
    "import int util_pad(int digit, int playlist);\n"
    "import int util_next_playlist(void);\n"
    "import int vorn_shared_int;\n";

TEST_F(InputDriver, InitBannerAndPoll) {
    std::string banner = start(std::string(header) +
                               "int polls;\n"
                               "void input_driver_init(void) { sprintf(input_driver_name, \"test %d\", 7); }\n"
                               "void input_driver_poll(void) { input_driver_return_value = ++polls; }\n");
    EXPECT_NE(banner.find("VORN INPUT Driver\n"), std::string::npos) << banner;
    // The name is written by the script's init, so finding "test 7" here shows that init ran
    // before the banner was printed.
    EXPECT_NE(banner.find("Driver name        : test 7\n"), std::string::npos) << banner;
    // The script's global survives between polls: ++polls gives 1, then 2.
    EXPECT_EQ(vorn_poll_input(0), 1);
    EXPECT_EQ(vorn_poll_input(0), 2);
}

TEST_F(InputDriver, AValueLeftNonZeroComesBackAtEveryPoll) {
    start(std::string(header) + "void input_driver_init(void) { input_driver_return_value = 1; }\n");
    // The script has no poll function and sets the value once in init. Three polls returning 1
    // show that the host does not clear it in between.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vorn_poll_input(0), 1);
}

TEST_F(InputDriver, TwoPadsInOnePollTypeTwoDigits) {
    start(std::string(header) + "void input_driver_poll(void) { util_pad(4, 0); util_pad(2, 0); }\n");
    vorn_poll_input(0);
    // Both calls append within the same poll: 4 makes "4", then 2 makes "42" with the position at
    // 2.
    EXPECT_EQ(track_sel_pos, 2);
    EXPECT_STREQ(vorn_selection_buffer, "42");
}

TEST_F(InputDriver, ADelayInsideThePollDoesNotPollAgain) {
    start(std::string(header) +
          "void input_driver_poll(void) { vorn_shared_int++; delay(0); input_driver_return_value = vorn_shared_int; }\n");
    // The shared integer goes from 0 to 1 before the delay. Had the delay's tick polled the script
    // again, it would have been raised further and the result would not be 1.
    EXPECT_EQ(vorn_poll_input(0), 1);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(vorn_poll_input(0), 2);
}

TEST_F(InputDriver, RemoveKeyboardTakesTheKeyMapAway) {
    start(std::string(header) + "void input_driver_init(void) { remove_keyboard(); }\n");
    // The same held key quits in the delay test above; with the keyboard removed by init, the poll
    // returns 0 and the quit flag stays down.
    EXPECT_EQ(keyboard_removed, -1);
    bind(ACTION_QUIT, KEY_ESC);
    key[KEY_ESC] = -1;
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(quit_flag.load(), 0);
}

TEST_F(InputDriver, GivenTwiceTheLaterInstanceIsPolledAndTheFirstReleased) {
    start(std::string(header) + "int polls;\nvoid input_driver_poll(void) { input_driver_return_value = ++polls; }\n");
    EXPECT_EQ(vorn_poll_input(0), 1);
    // Kept only as a pointer value: the second start releases the instance, so it must not be used
    // after that.
    scInstance first = input_driver_instance;
    std::string banner = start(std::string(header) + "int polls = 100;\n"
                                                     "void input_driver_poll(void) { input_driver_return_value = ++polls; }\n");
    EXPECT_NE(banner.find("VORN INPUT Driver"), std::string::npos);
    EXPECT_NE(input_driver_instance, nullptr);
    // The second script counts from 100, so 101 can only come from the later instance; the first
    // would have answered 2.
    EXPECT_EQ(vorn_poll_input(0), 101);
    (void)first;  // released by the second start: the leak checker of the sanitised build sees it
}

// With neither init nor poll the start still prints a banner with the version at zero, and polling
// returns 0.
TEST_F(InputDriver, AScriptWithoutItsFunctionsIsAccepted) {
    std::string banner = start("int nothing;\n");
    EXPECT_NE(banner.find("Driver version     : 0.00\n"), std::string::npos) << banner;
    EXPECT_EQ(vorn_poll_input(0), 0);
}

// A driver file that is not there says why, in place of the engine's error text, which it
// leaves alone: not an empty line, nor what an earlier script left (here a syntax error). A
// file that is there but faulty still shows the engine's text.
TEST_F(InputDriver, AMissingFileSaysWhyAndNoEarlierError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    scCompile_File(dir_.write("bad.c", "void f(void) { int x = ; }\n").c_str());
    ASSERT_NE(std::string(scLast_Error_Text()).find("bad.c:1:"), std::string::npos);
    dir_.write("vorn.ini", "[input]\ndriver = x.c\n");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            vorn_input_driver_start();
        },
        ::testing::ExitedWithCode(255), "Failed to load INPUT driver: x.c\nx.c: No such file or directory\n$");
    dir_.write("vorn.ini", "[input]\ndriver = bad.c\n");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            vorn_input_driver_start();
        },
        ::testing::ExitedWithCode(255), "Failed to load INPUT driver: bad.c\n.*bad.c:1: error: ");
}

}  // namespace
