// The input dispatcher: the order of its tests, what it clears, no_seek, the PAD rows and
// their playlist mark, the joystick rows, and the keypad-hack characters.
#include "controls_fixture.h"
#include "core/engine.h"

#include <csignal>
#include <string>
#include <unistd.h>

namespace {

std::vector<int> seeks;  // +seconds for fast_forward, -seconds for rewind

audio_engine fake_engine() {
    audio_engine e{};
    e.rewind = [](int s) { seeks.push_back(-s); return 1; };
    e.fast_forward = [](int s) { seeks.push_back(s); return 1; };
    return e;
}

class Dispatcher : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine = fake_engine();
        saved_engine = audio_engine_current;
        audio_engine_current = &engine;
        seeks.clear();
        ffwd_rew_speed = 3;
    }
    void TearDown() override {
        audio_engine_current = saved_engine;
        ControlsTest::TearDown();
    }
    audio_engine engine{};
    audio_engine *saved_engine = nullptr;
};

}  // namespace

// Two mapped keys held: only the row that comes first in the dispatcher's order acts, and
// the clearing before the action forgets the other key too.
TEST_F(Dispatcher, FirstRowInOrderActsAndKeyStateIsCleared) {
    const struct {
        int first_action, first_key, later_action, later_key;
    } cases[] = {
        {ACTION_QUIT, KEY_ESC, ACTION_CONTINUOUS_TOGGLE, KEY_C},
        {ACTION_PAD_4, KEY_4, ACTION_PAUSE, KEY_P},  // digits come before pause
        {ACTION_PAUSE, KEY_P, ACTION_TIME_REMAIN_TOGGLE, KEY_V},
        {ACTION_NEXT_PLAYLIST, KEY_X, ACTION_SYNC_TOGGLE, KEY_B},
    };
    for (const auto &c : cases) {
        SetUp();
        bind(c.first_action, c.first_key);
        bind(c.later_action, c.later_key);
        key[c.later_key] = -1;  // pressed first, tested later
        key[c.first_key] = -1;
        key[KEY_Z] = -1;        // a key bound to nothing is cleared as well
        vorn_poll_input(0);
        EXPECT_FALSE(any_key_down()) << c.first_action;
        EXPECT_EQ(continuous_play, 0);
        EXPECT_EQ(show_time_remaining, 0);
        EXPECT_EQ(sync_to_beats, 0);
        TearDown();
    }
    // The first case's result and effect in detail.
    SetUp();
    bind(ACTION_QUIT, KEY_ESC);
    bind(ACTION_CONTINUOUS_TOGGLE, KEY_C);
    key[KEY_ESC] = -1;
    key[KEY_C] = -1;
    EXPECT_EQ(vorn_poll_input(0), -1);
    EXPECT_EQ(quit_flag.load(), -1);
    EXPECT_EQ(continuous_play, 0);
    // Nothing held: nothing acts and the script's value (0) comes back.
    quit_flag = 0;
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(quit_flag.load(), 0);
}

// Any of a row's keys fires it; a row with no key never fires (entry 0 is no key).
TEST_F(Dispatcher, AnySlotOfARowFires) {
    bind(ACTION_CONTINUOUS_TOGGLE, KEY_C);
    bind(ACTION_CONTINUOUS_TOGGLE, KEY_F5);
    key[0] = -1;
    vorn_poll_input(0);
    EXPECT_EQ(continuous_play, 0);
    key[KEY_F5] = -1;
    vorn_poll_input(0);
    EXPECT_EQ(continuous_play, 1);
}

// With no_seek the rows from REWIND on are not tested and not cleared; the same key acts
// at the next call without no_seek. The joystick's seek controls are left out too.
TEST_F(Dispatcher, NoSeekLeavesSeekRowsAlone) {
    bind(ACTION_REWIND, KEY_OPENBRACE);
    bind(ACTION_CONTINUOUS_TOGGLE, KEY_C);
    key[KEY_OPENBRACE] = -1;
    key[KEY_C] = -1;
    EXPECT_EQ(vorn_poll_input(1), 0);
    EXPECT_TRUE(seeks.empty());
    EXPECT_EQ(continuous_play, 0);
    EXPECT_TRUE(key[KEY_OPENBRACE]);
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(seeks, std::vector<int>{-3});
    EXPECT_FALSE(any_key_down());

    int held = 1;
    jstick_actions[JSTICK_FAST_FORWARD] = &held;
    vorn_poll_input(1);
    EXPECT_EQ(seeks.size(), 1u);
    vorn_poll_input(0);
    vorn_poll_input(0);  // no wait for release: a held seek control steps at every call
    EXPECT_EQ(seeks, (std::vector<int>{-3, 3, 3}));
}

// The digit rows take the left Ctrl key as the playlist mark, read before the clearing.
TEST_F(Dispatcher, PadRowsWithAndWithoutTheMark) {
    for (int d = 0; d <= 9; ++d) bind(ACTION_PAD_0 + d, KEY_0 + d);
    key[KEY_3] = -1;
    vorn_poll_input(0);
    EXPECT_STREQ(vorn_selection_buffer, "3");
    EXPECT_EQ(metaplaylist_select_flag, 0);
    key[KEY_LCONTROL] = -1;
    key[KEY_7] = -1;
    vorn_poll_input(0);
    EXPECT_STREQ(vorn_selection_buffer, "37");
    EXPECT_EQ(metaplaylist_select_flag, -1);
    EXPECT_FALSE(key[KEY_LCONTROL]);
    EXPECT_EQ(track_sel_pos, 2);
}

// The joystick quit control wins over everything and reads nothing else.
TEST_F(Dispatcher, JoystickQuitControlStopsTheCall) {
    int quit = 1;
    jstick_actions[JSTICK_QUIT] = &quit;
    bind(ACTION_CONTINUOUS_TOGGLE, KEY_C);
    key[KEY_C] = -1;
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(quit_flag.load(), -1);
    EXPECT_EQ(continuous_play, 0);
    EXPECT_TRUE(key[KEY_C]);
}

// A joystick control acts before any key, and leaves the key state as it is.
TEST_F(Dispatcher, JoystickControlBeforeKeysWithoutClearing) {
    int pause = 1;
    jstick_actions[JSTICK_PAUSE] = &pause;
    bind(ACTION_QUIT, KEY_ESC);
    key[KEY_ESC] = -1;
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(vorn_paused, 1);
    EXPECT_EQ(quit_flag.load(), 0);
    EXPECT_TRUE(key[KEY_ESC]);
}

// The joystick volume controls have guards: at 255 (or paused) volume up is passed over
// and the following controls are tested; the key in the same state still runs the action.
TEST_F(Dispatcher, JoystickVolumeGuards) {
    int up = 1, next = 1;
    jstick_actions[JSTICK_VOLUME_UP] = &up;
    jstick_actions[JSTICK_NEXT_TRACK] = &next;
    vorn_volume = 255;
    EXPECT_EQ(vorn_poll_input(0), -1);  // the next-track control acted
    EXPECT_EQ(track_end_flag.load(), -1);

    next = 0;
    vorn_volume = 100;
    vol_up_down_speed = 5;
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(vorn_volume, 105);

    up = 0;
    vorn_volume = 255;
    bind(ACTION_VOLUME_UP, KEY_EQUALS);
    key[KEY_EQUALS] = -1;
    std::strcpy(vorn_status, "xxxxxx\n");
    vorn_poll_input(0);
    EXPECT_EQ(vorn_volume, 255);
    EXPECT_STREQ(vorn_status, "VOL + \n");
}

// A removed keyboard leaves the key map untested; the joystick still acts.
TEST_F(Dispatcher, RemovedKeyboardSkipsKeyRows) {
    keyboard_removed = 1;
    bind(ACTION_QUIT, KEY_ESC);
    key[KEY_ESC] = -1;
    EXPECT_EQ(vorn_poll_input(0), 0);
    EXPECT_EQ(quit_flag.load(), 0);
    int pause = 1;
    jstick_actions[JSTICK_PAUSE] = &pause;
    vorn_poll_input(0);
    EXPECT_EQ(vorn_paused, 1);
    keyboard_removed = 0;
}

// An exit-code control ends the program with its code, at once.
TEST_F(Dispatcher, ExitCodeControls) {
    static int held = 1;
    EXPECT_EXIT(
        {
            jstick_actions[JSTICK_EXIT_CODE_3] = &held;
            vorn_poll_input(0);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            jstick_actions[JSTICK_EXIT_CODE_9] = &held;
            vorn_poll_input(1);
        },
        ::testing::ExitedWithCode(9), "");
}

// With "-developer" a joystick control prints its line before it acts.
TEST_F(Dispatcher, DeveloperLines) {
    int held = 1;
    jstick_actions[JSTICK_RANDOM] = &held;
    vorn_developer = -1;
    ::testing::internal::CaptureStdout();
    vorn_poll_input(0);
    std::string out = ::testing::internal::GetCapturedStdout();
    vorn_developer = 0;
    EXPECT_EQ(out, "Random\n");
    EXPECT_EQ(vorn_random_play, 1);
}

// Keypad-hack mode: one console character per call marks its key; a backslash is the
// playlist mark and stays until a digit's row fires; letters in either case.
TEST_F(Dispatcher, KeypadHackCharacters) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int saved_stdin = ::dup(0);
    ::dup2(fds[0], 0);
    keypadhack_enabled = -1;
    bind(ACTION_PAD_5, KEY_5_PAD);
    bind(ACTION_PAD_2, KEY_DOWN);
    bind(ACTION_SURROUND_TOGGLE, KEY_S);
    bind(ACTION_CONTINUOUS_TOGGLE, KEY_NUMLOCK);
    engine.surround = 0;

    auto send = [&](const char *bytes, std::size_t n) { ASSERT_EQ(::write(fds[1], bytes, n), (ssize_t)n); };
    send("\\", 1);
    vorn_poll_input(0);
    EXPECT_TRUE(key[KEY_LCONTROL]);
    send("5", 1);
    vorn_poll_input(0);
    EXPECT_STREQ(vorn_selection_buffer, "5");
    EXPECT_EQ(metaplaylist_select_flag, -1);
    send("2s", 2);  // two characters: one per call
    vorn_poll_input(0);
    EXPECT_STREQ(vorn_selection_buffer, "52");
    EXPECT_EQ(engine.surround, 0);
    vorn_poll_input(0);
    EXPECT_EQ(engine.surround, 1);
    send("\x7f", 1);  // the terminal's Backspace is the BIOS's 8: Num Lock
    vorn_poll_input(0);
    EXPECT_EQ(continuous_play, 1);
    send("~", 1);  // above 122: ignored
    vorn_poll_input(0);
    EXPECT_FALSE(any_key_down());

    keypadhack_enabled = 0;
    ::dup2(saved_stdin, 0);
    ::close(saved_stdin);
    ::close(fds[0]);
    ::close(fds[1]);
}
