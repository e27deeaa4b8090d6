// Texts from files reach the terminal without control bytes; DOS characters as Unicode.
#include "platform/console/textsafe.h"

#include <gtest/gtest.h>

TEST(TextSafe, ControlBytesBecomeQuestionMarks) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"plain name.mp3", "plain name.mp3"},
        {"\x1b[2Jevil", "?[2Jevil"},
        {"tab\there\x7f", "tab?here?"},
        {"caf\xe9", "caf\xe9"},  // bytes above 127 stand as they are
        {"\xc2\x9b" "2J\xc2\x85x\xc2\xa0", "?2J?x\xc2\xa0"},  // C1 controls in UTF-8 (not U+00A0)
        {"end\xc2", "end\xc2"},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(textsafe::printable(c.in), c.out) << c.in;
}

TEST(TextSafe, Cp437ToUtf8) {
    EXPECT_EQ(textsafe::cp437_to_utf8(254), "\xe2\x96\xa0");  // black square
    EXPECT_EQ(textsafe::cp437_to_utf8(219), "\xe2\x96\x88");  // full block
    EXPECT_EQ(textsafe::cp437_to_utf8(130), "\xc3\xa9");      // e acute
    EXPECT_EQ(textsafe::cp437_to_utf8('#'), "#");
}
