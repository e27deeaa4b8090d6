// The shared player state starts as the player expects it.
#include "core/options.h"
#include "core/state.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(State, ProgramStartValues) {
    EXPECT_STREQ(current_filename, "NONE");
    EXPECT_EQ(title_passes_left.load(), -1);
    EXPECT_EQ(current_threshold, 5);
    EXPECT_EQ(static_cast<unsigned char>(text_scope_char[0]), 254);
    EXPECT_NE(lfn_enabled, 0);
    EXPECT_NE(id3_enabled, 0);
}
