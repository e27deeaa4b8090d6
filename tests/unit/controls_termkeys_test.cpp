// Keys from the terminal: what each byte sequence decodes to, the wait that tells a lone
// ESC from a sequence, one new key per run of the controls, the hold time, the left Ctrl
// key for Alt+digit, and the console reads of keypad-hack mode.
#include "controls_fixture.h"
#include "platform/console/console.h"

#include <csignal>
#include <string>
#include <unistd.h>

namespace {

// The key code the first key of `bytes` decodes to (the input taken as complete).
int decoded(const std::string &bytes, int *used = nullptr) {
    termkeys::token t;
    int n = termkeys::decode(reinterpret_cast<const unsigned char *>(bytes.data()),
                             static_cast<int>(bytes.size()), true, t);
    if (used) *used = n;
    return termkeys::key_of(t);
}

void feed(const std::string &bytes, long long at) {
    termkeys::feed(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()), at);
}

// The codes set in the key array.
std::vector<int> down() {
    std::vector<int> out;
    for (int i = 0; i < KEY_MAX; ++i)
        if (key[i]) out.push_back(i);
    return out;
}

class TermKeys : public ControlsTest {};

}  // namespace

TEST_F(TermKeys, DecodesCharactersAndSequences) {
    const struct {
        const char *bytes;
        int code;
        int used;
    } cases[] = {
        {"a", KEY_A, 1},          {"Q", KEY_Q, 1},           {"7", KEY_7, 1},
        {"\r", KEY_ENTER, 1},     {"\n", KEY_ENTER, 1},      {"\x7f", KEY_BACKSPACE, 1},
        {"\t", KEY_TAB, 1},       {" ", KEY_SPACE, 1},       {"[", KEY_OPENBRACE, 1},
        {"]", KEY_CLOSEBRACE, 1}, {"-", KEY_MINUS, 1},       {"=", KEY_EQUALS, 1},
        {"+", KEY_PLUS_PAD, 1},   {"*", KEY_ASTERISK, 1},    {".", KEY_STOP, 1},
        {"/", KEY_SLASH, 1},      {"\\", KEY_BACKSLASH, 1},  {"!", KEY_1, 1},
        {"\x1b", KEY_ESC, 1},     {"\x1b[A", KEY_UP, 3},     {"\x1bOB", KEY_DOWN, 3},
        {"\x1b[C", KEY_RIGHT, 3}, {"\x1b[D", KEY_LEFT, 3},   {"\x1b[1;5C", KEY_RIGHT, 6},
        {"\x1bOP", KEY_F1, 3},    {"\x1b[11~", KEY_F1, 5},   {"\x1b[[A", KEY_F1, 4},
        {"\x1b[24~", KEY_F12, 5}, {"\x1b[15;2~", KEY_F5, 7}, {"\x1b[2~", KEY_INSERT, 4},
        {"\x1b[3~", KEY_DEL, 4},  {"\x1b[5~", KEY_PGUP, 4},  {"\x1b[6~", KEY_PGDN, 4},
        {"\x1b[H", KEY_HOME, 3},  {"\x1b[4~", KEY_END, 4},   {"\x1bOq", KEY_1_PAD, 3},
        {"\x1bOp", KEY_0_PAD, 3}, {"\x1bOy", KEY_9_PAD, 3},  {"\x1bOk", KEY_PLUS_PAD, 3},
        {"\x1bOm", KEY_MINUS_PAD, 3}, {"\x1bOj", KEY_ASTERISK, 3}, {"\x1bOo", KEY_SLASH_PAD, 3},
        {"\x1bOM", KEY_ENTER_PAD, 3}, {"\x1bOn", KEY_DEL_PAD, 3}, {"\x1b\x1b", KEY_ESC, 1},
        {"\x1b" "5", KEY_5, 2},   {"\x1b[99~", 0, 5},        {"\x01", 0, 1},
        {"\xc3", 0, 1},
    };
    for (const auto &c : cases) {
        int used = 0;
        EXPECT_EQ(decoded(c.bytes, &used), c.code) << c.bytes + 1;
        EXPECT_EQ(used, c.used) << c.bytes + 1;
    }
    // An unfinished sequence waits for more bytes unless the input is taken as complete.
    termkeys::token t;
    const unsigned char partial[] = {0x1b, '[', '1'};
    EXPECT_EQ(termkeys::decode(partial, 1, false, t), 0);
    EXPECT_EQ(termkeys::decode(partial, 3, false, t), 0);
    EXPECT_EQ(termkeys::decode(partial, 3, true, t), 3);
    EXPECT_EQ(termkeys::key_of(t), 0);
}

// A lone ESC is the ESC key only after the wait; an escape sequence is one key.
TEST_F(TermKeys, LoneEscWaitsForTheRestOfASequence) {
    feed("\x1b", 1000);
    termkeys::step(1000);
    EXPECT_TRUE(down().empty());
    termkeys::step(1000 + termkeys::ESC_WAIT_MS - 1);
    EXPECT_TRUE(down().empty());
    feed("[A", 1000 + termkeys::ESC_WAIT_MS - 1);
    termkeys::step(1000 + termkeys::ESC_WAIT_MS);
    EXPECT_EQ(down(), std::vector<int>{KEY_UP});
    vorn_clear_keys();

    feed("\x1b", 2000);
    termkeys::step(2000 + termkeys::ESC_WAIT_MS);
    EXPECT_EQ(down(), std::vector<int>{KEY_ESC});
}

// Keys typed together are marked one per step; the controls' clearing ends a hold, and a
// key left alone is released HOLD_MS after the terminal last sent it.
TEST_F(TermKeys, OneNewKeyPerStepAndHoldTime) {
    feed("x1\r", 0);
    termkeys::step(10);
    EXPECT_EQ(down(), std::vector<int>{KEY_X});
    vorn_clear_keys();
    termkeys::step(20);
    EXPECT_EQ(down(), std::vector<int>{KEY_1});
    termkeys::step(30);  // KEY_1 still held: ENTER waits no longer than one step
    EXPECT_EQ(down(), (std::vector<int>{KEY_1, KEY_ENTER}));
    termkeys::step(20 + termkeys::HOLD_MS);
    EXPECT_EQ(down(), (std::vector<int>{KEY_1, KEY_ENTER}));
    termkeys::step(21 + termkeys::HOLD_MS);
    EXPECT_EQ(down(), std::vector<int>{KEY_ENTER});
    termkeys::step(31 + termkeys::HOLD_MS);
    EXPECT_TRUE(down().empty());
}

// The terminal's auto-repeat keeps a held key marked without pressing it anew; after the
// controls clear the key state, the next repeat counts as a new press.
TEST_F(TermKeys, RepeatsHoldAKey) {
    feed("v", 0);
    termkeys::step(0);
    for (long long t = 100; t <= 1000; t += 100) {
        feed("v", t);
        termkeys::step(t);
        EXPECT_EQ(down(), std::vector<int>{KEY_V}) << t;
    }
    vorn_clear_keys();
    feed("v", 1100);
    termkeys::step(1100);
    EXPECT_EQ(down(), std::vector<int>{KEY_V});
}

// Alt+digit holds the left Ctrl key with the digit: through the dispatcher it is a digit
// with the playlist mark.
TEST_F(TermKeys, AltDigitIsCtrlDigit) {
    feed("\x1b" "3", 0);
    termkeys::step(0);
    EXPECT_EQ(down(), (std::vector<int>{KEY_3, KEY_LCONTROL}));
    bind(ACTION_PAD_3, KEY_3);
    vorn_poll_input(0);  // reads the (empty) terminal too; the marks are still there
    EXPECT_STREQ(vorn_selection_buffer, "3");
    EXPECT_EQ(metaplaylist_select_flag, -1);
    EXPECT_TRUE(down().empty());
}

// A flood of typed-ahead keys is bounded by the queue.
TEST_F(TermKeys, QueueIsBounded) {
    feed(std::string(1000, 'a') + "b", 0);
    int marked = 0;
    for (long long t = 1; t < 2000; ++t) {
        termkeys::step(t);
        if (key[KEY_B]) break;
        if (key[KEY_A]) ++marked;
        vorn_clear_keys();
    }
    EXPECT_FALSE(key[KEY_B]);  // dropped: beyond the queue
    EXPECT_EQ(marked, termkeys::QUEUE_MAX);
}

// Ctrl+C reaching the reader raises SIGINT.
TEST_F(TermKeys, CtrlCRaisesSigint) {
    EXPECT_EXIT(
        {
            std::signal(SIGINT, SIG_DFL);
            feed("\x03", 0);
            termkeys::step(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

// Console reads (keypad-hack mode and scripts): one character per read, extended keys as
// 0 and their scan code, the keypad's keys as their characters, ESC at the end of input.
TEST(ConsoleReads, BiosStyleCharacters) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int saved = ::dup(0);
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    const std::string sent = "a\x7f\x1b[A\x1bOq\x1bOk\x1b[21~\n\x1b";
    ASSERT_EQ(::write(fds[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    std::vector<int> got;
    while (console::kbhit()) got.push_back(console::getch());
    EXPECT_EQ(got, (std::vector<int>{'a', 8, 0, 0x48, '1', '+', 0, 0x44, 13, 27}));
    ::close(fds[1]);
    EXPECT_EQ(console::getch(), 27);  // input ended: no wait for ever
    EXPECT_EQ(console::kbhit(), 0);
    ::dup2(saved, 0);
    ::close(saved);
}
