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
        // 8-bit C1 controls outside a UTF-8 sequence; the UTF-8 and Latin-1 text around them stands
        {"\x9b" "2Jx\x85y\x80\x9f", "?2Jx?y??"},
        {"caf\xe9\x9b" "31m", "caf\xe9?31m"},              // a lead byte that starts no sequence
        {"\xc5\x9b\xe2\x80\x9b\xf0\x9f\x8e\xb5", "\xc5\x9b\xe2\x80\x9b\xf0\x9f\x8e\xb5"},  // well formed
        {"\xe2\x80\x1b[0m", "\xe2??[0m"},                       // a sequence cut short
        {"\xc0\x9b\xe0\x80\x9b\xed\xa0\x80", "\xc0?\xe0??\xed\xa0?"},  // overlong, surrogate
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
