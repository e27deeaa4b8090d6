// The loops' wait and the background manager: what ends a wait (a notify from another thread,
// a deadline, a source, skip_next), and the manager's rounds under its interrupt lock
// (registering and unregistering from inside a round, rounds held off while interrupts are
// disabled).
#include "platform/sound/bgman.h"
#include "platform/console/termkeys.h"
#include "platform/system/wake.h"
#include "allegro_once.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Wake, WhatEndsAWait) {
    wake::init();
    wake::wait_ms(0);  // nothing left over from earlier tests

    // A notify from another thread ends a wait that has no deadline of its own.
    std::thread other([] {
        std::this_thread::sleep_for(20ms);
        wake::notify();
    });
    EXPECT_EQ(wake::wait() & wake::WOKE_EVENT, wake::WOKE_EVENT);
    other.join();

    // A notify that came before the wait makes it return at once, and only once.
    wake::notify();
    EXPECT_EQ(wake::wait() & wake::WOKE_EVENT, wake::WOKE_EVENT);
    EXPECT_EQ(wake::wait_ms(5), wake::WOKE_DEADLINE);

    // A one-shot deadline counts for the next wait only; a deadline already past ends it at once.
    wake::deadline(wake::clock::now() + 5ms);
    EXPECT_EQ(wake::wait(), wake::WOKE_DEADLINE);
    EXPECT_EQ(wake::wait(wake::clock::now() - 1s), wake::WOKE_DEADLINE);

    // skip_next: the next wait does not block.
    wake::skip_next();
    EXPECT_EQ(wake::wait(), wake::WOKE_AT_ONCE);
}

// A source that counts how often a wait asked it.
std::atomic<int> times_asked{0};
wake::time_point soon() {
    ++times_asked;
    return wake::clock::now() + 5ms;
}

// Counted, not timed: a timer callback left running by another test in the same process may
// end a wait early, but every wait still asks each source once.
TEST(Wake, SourcesAreAskedAtEveryWait) {
    wake::init();
    wake::wait_ms(0);  // nothing left over from earlier tests
    wake::add_source(soon);
    wake::add_source(soon);  // once only
    times_asked = 0;
    int waits = 0;
    bool ended_by_source = false;
    while (!ended_by_source && waits < 5) {
        ended_by_source = wake::wait() == wake::WOKE_DEADLINE;
        ++waits;
    }
    EXPECT_TRUE(ended_by_source);
    EXPECT_EQ(times_asked, waits);
    wake::remove_source(soon);
    wake::notify();
    EXPECT_EQ(wake::wait() & wake::WOKE_EVENT, wake::WOKE_EVENT);
    EXPECT_EQ(times_asked, waits);
}

// The terminal key layer's deadline: a lone ESC once its wait is over, a held key once its
// hold is over, nothing while it holds nothing.
TEST(Wake, TerminalKeysGiveTheirDeadlines) {
    termkeys::reset();
    EXPECT_EQ(termkeys::next_deadline(), wake::never);
    const unsigned char esc = 27;
    termkeys::feed(&esc, 1, 1000);
    EXPECT_EQ(termkeys::next_deadline(), wake::time_point(1050ms));
    termkeys::step(1050);  // the ESC key, marked and held
    EXPECT_EQ(termkeys::next_deadline(), wake::time_point(1201ms));
    termkeys::step(1201);
    EXPECT_EQ(termkeys::next_deadline(), wake::never);
    key[KEY_ESC] = 0;
    termkeys::reset();
}

// The manager as Allegro's X system driver uses it: through the bg_manager record.
class BackgroundManager : public ::testing::Test {
protected:
    static std::atomic<int> runs;
    static std::atomic<int> second_runs;
    static bg_manager *man;

    static void counting(int threaded) {
        EXPECT_EQ(threaded, 1);
        ++runs;
    }
    static void second(int) { ++second_runs; }
    // Unregisters itself and registers `second` from inside its own round.
    static void swapping(int) {
        man->unregister_func(swapping);
        man->register_func(second);
        ++runs;
    }
    static bool wait_for(const std::atomic<int> &n, int at_least) {
        for (int i = 0; i < 300 && n.load() < at_least; ++i) std::this_thread::sleep_for(10ms);
        return n.load() >= at_least;
    }
    void SetUp() override {
        bgman::install();
        man = &_bg_man_pthreads;
        runs = 0;
        second_runs = 0;
        ASSERT_EQ(man->init(), 0);
    }
    void TearDown() override { man->exit(); }
};
std::atomic<int> BackgroundManager::runs{0};
std::atomic<int> BackgroundManager::second_runs{0};
bg_manager *BackgroundManager::man = nullptr;

TEST_F(BackgroundManager, RunsItsCallbacksInRounds) {
    // The first function registered after init is taken for the X input handler, which runs
    // without a window only when the X connection has something for it (here: none at all).
    ASSERT_EQ(man->register_func(second), 0);
    ASSERT_EQ(man->register_func(counting), 0);
    EXPECT_TRUE(wait_for(runs, 3));
    EXPECT_EQ(second_runs.load(), 0);
    bgman::set_window(true);
    EXPECT_TRUE(wait_for(second_runs, 2));
    bgman::set_window(false);
    EXPECT_EQ(man->unregister_func(counting), 0);
    EXPECT_EQ(man->unregister_func(counting), -1);
}

TEST_F(BackgroundManager, CallbacksMayRegisterAndUnregisterFromInsideARound) {
    ASSERT_EQ(man->register_func(counting), 0);  // taken for X input: never runs here
    ASSERT_EQ(man->register_func(swapping), 0);
    EXPECT_TRUE(wait_for(second_runs, 2));
    EXPECT_EQ(runs.load(), 1);  // swapping ran once, then was gone
    EXPECT_EQ(man->unregister_func(second), 0);
}

TEST_F(BackgroundManager, NoRoundWhileInterruptsAreDisabled) {
    ASSERT_EQ(man->register_func(second), 0);  // the X input slot
    ASSERT_EQ(man->register_func(counting), 0);
    EXPECT_TRUE(wait_for(runs, 1));
    man->disable_interrupts();
    man->disable_interrupts();  // nested
    EXPECT_EQ(man->interrupts_disabled(), 2);
    const int held = runs.load();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(runs.load(), held);
    man->enable_interrupts();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(runs.load(), held);
    man->enable_interrupts();
    EXPECT_TRUE(wait_for(runs, held + 1));
}

// With a sound driver that mixes on its own thread (here a stand-in with the PulseAudio
// driver's id) and X input alone registered, the manager runs no timed rounds; a callback
// registered then brings them back at once.
TEST_F(BackgroundManager, NoTimedRoundsForXAlone) {
    ASSERT_EQ(vorn_test_install_allegro(), 0);  // the settings that sound_installed reads
    DIGI_DRIVER own_thread{};
    own_thread.id = AL_ID('P', 'U', 'L', 'S');
    DIGI_DRIVER *const before = digi_driver;
    digi_driver = &own_thread;
    bgman::sound_installed();
    ASSERT_EQ(man->register_func(second), 0);  // the X input slot
    // At most: the round that was under way, one for the wake that registering gave, one for
    // the manager's one-second safety net on a machine slow enough to stretch the nap below.
    // Timed rounds would be one every 40 ms.
    const long long asleep = bgman::rounds() + 3;
    std::this_thread::sleep_for(400ms);
    EXPECT_LE(bgman::rounds(), asleep);
    ASSERT_EQ(man->register_func(counting), 0);
    EXPECT_TRUE(wait_for(runs, 3));
    EXPECT_EQ(man->unregister_func(counting), 0);
    digi_driver = before;
    bgman::sound_installed();
}

// A round of the sound driver's own thread waits while interrupts are disabled, as the
// manager's rounds do, so it never mixes while a stream is being watched or unwatched.
TEST_F(BackgroundManager, SoundRoundWaitsWhileInterruptsAreDisabled) {
    std::atomic<bool> in_round{false};
    man->disable_interrupts();
    std::thread sound([&] {
        bgman::lock_round();
        in_round = true;
        bgman::unlock_round();
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(in_round.load());
    man->enable_interrupts();
    for (int i = 0; i < 300 && !in_round.load(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(in_round.load());
    sound.join();
}

}  // namespace
