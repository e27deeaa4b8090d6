// VisPalette builds: graphical text mode, black and white, posterized, and the four random
// gradients with their extended-precision running values; the GUI's entries survive.
#include "tests/unit/vis_render_support.h"

#include "core/options.h"
#include "vis/vis_internal.h"

#include <cstring>

namespace {

using vis_render_support::scripted_rand;

// The flags a palette build reads and the palette itself start from their program-start
// values and go back to them.
class VisPalette : public ::testing::Test {
protected:
    void SetUp() override {
        vis_render_support::need_allegro();
        vorn_options_reset();
        vorn_gfx_reset();
        // Every entry starts as a marker, so untouched entries show.
        for (RGB &e : vorn_palette) e = {11, 22, 33, 0};
    }
    void TearDown() override {
        vorn_gfx_reset();
        vorn_options_reset();
    }
    static bool is(int entry, int r, int g, int b) {
        const RGB &e = vorn_palette[entry];
        return e.r == r && e.g == g && e.b == b;
    }
    static bool is_marker(int entry) { return is(entry, 11, 22, 33); }
};

// Text mode writes entries 0 to 7 only, draws nothing, and gives the same palette again.
TEST_F(VisPalette, GraphicalTextModeSetsTheStatusColoursOnly) {
    graphical_text_mode = -1;
    scripted_rand rng;
    vorn_gfx_new_palette();
    const int expected[8][3] = {{0, 0, 0},    {63, 63, 0},  {32, 32, 32}, {16, 16, 16},
                                {63, 0, 0},   {63, 32, 16}, {0, 63, 0},   {63, 63, 63}};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(is(i, expected[i][0], expected[i][1], expected[i][2])) << "entry " << i;
    for (int i = 8; i < 256; ++i) EXPECT_TRUE(is_marker(i)) << "entry " << i;
    EXPECT_EQ(rng.draws(), 0u);

    PALETTE first;
    std::memcpy(first, vorn_palette, sizeof first);
    vorn_gfx_new_palette();
    EXPECT_EQ(std::memcmp(first, vorn_palette, sizeof first), 0);
}

// Black and white alternates 0 to 251; 255 is white unless the GUI owns it; posterizing
// turns the white of 1..251 (not 255) into 48.
TEST_F(VisPalette, BlackAndWhite) {
    struct Case {
        int gui, posterize, white, last;
    } cases[] = {{0, 0, 63, 63}, {0, -1, 48, 63}, {-1, 0, 63, -1}, {-1, -1, 48, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "gui " << c.gui << " posterize " << c.posterize);
        for (RGB &e : vorn_palette) e = {11, 22, 33, 0};
        black_and_white = -1;
        use_gui = c.gui;
        posterize_graphics = c.posterize;
        scripted_rand rng;
        vorn_gfx_new_palette();
        EXPECT_EQ(rng.draws(), 0u);
        EXPECT_TRUE(is(0, 0, 0, 0));
        for (int i = 1; i <= 251; ++i) {
            int v = (i % 2) ? c.white : 0;
            ASSERT_TRUE(is(i, v, v, v)) << "entry " << i;
        }
        for (int i = 252; i <= 254; ++i) EXPECT_TRUE(is_marker(i)) << "entry " << i;
        if (c.last < 0)
            EXPECT_TRUE(is_marker(255));
        else
            EXPECT_TRUE(is(255, c.last, c.last, c.last));
    }
}

// The 15 draws of a gradient palette, chosen so that the long double running values
// give other entries than double would (found by comparing the two): 0 -> 9 over 63
// steps ends on 8, 0 -> 21 gives 2 at the sixth step (double: 1), 0 -> 3 over 59 steps
// ends on 3 (double: 2).
const std::vector<int> gradient_draws = {
    16, 32, 48,      // first start: 0, 0, 0 (modulo 16)
    64 + 9, 128 + 21, 18,  // first targets (modulo 64): 9, 21, 18
    41, 50, 64 + 60, // second targets: 41, 50, 60
    16, 32, 48,      // third targets (modulo 16): 0, 0, 0
    3, 5, 10};       // fourth targets: 3, 5, 10

// The gradients: draw order and moduli, extended precision, each gradient starting at the
// value stored in its first entry, exactly 15 draws, and the GUI's entries untouched.
TEST_F(VisPalette, GradientsUseExtendedPrecisionRunningValues) {
    scripted_rand rng(gradient_draws);
    vorn_gfx_new_palette();
    EXPECT_EQ(rng.draws(), 15u);

    EXPECT_TRUE(is(0, 0, 0, 0));
    EXPECT_TRUE(is(1, 0, 0, 0));
    EXPECT_EQ(vorn_palette[7].g, 2);    // 6 x 21/63 falls just above 2
    EXPECT_EQ(vorn_palette[64].r, 8);   // 63 x 9/63 falls just short of 9
    EXPECT_EQ(vorn_palette[64].b, 17);  // 63 x 18/63 falls just short of 18
    // The second gradient starts at the 8 stored in entry 64, not at the target 9:
    // 8 + 32 x 33/64 = 24.5 at entry 96.
    EXPECT_EQ(vorn_palette[96].r, 24);
    EXPECT_TRUE(is(128, 41, 50, 60));
    EXPECT_TRUE(is(192, 0, 0, 0));
    EXPECT_TRUE(is(251, 3, 5, 10));     // 59 x 3/59 reaches 3 in extended precision
    for (int i = 252; i <= 254; ++i) EXPECT_TRUE(is_marker(i)) << "entry " << i;
    EXPECT_TRUE(is(255, 63, 63, 63));
}

// Posterizing masks entries 1 to 251 only; with the GUI on, 252 to 255 are all the GUI's.
TEST_F(VisPalette, PosterizedGradientWithTheGui) {
    posterize_graphics = -1;
    use_gui = -1;
    scripted_rand rng(gradient_draws);
    vorn_gfx_new_palette();
    for (int i = 1; i <= 251; ++i) {
        const RGB &e = vorn_palette[i];
        ASSERT_EQ(e.r & 0x0F, 0) << "entry " << i;
        ASSERT_EQ(e.g & 0x0F, 0) << "entry " << i;
        ASSERT_EQ(e.b & 0x0F, 0) << "entry " << i;
    }
    EXPECT_TRUE(is(128, 32, 48, 48));
    for (int i = 252; i <= 255; ++i) EXPECT_TRUE(is_marker(i)) << "entry " << i;
}

// The build ends by setting all 256 entries as the current palette.
TEST_F(VisPalette, BuildSetsTheCurrentPalette) {
    scripted_rand rng(gradient_draws);
    vorn_gfx_new_palette();
    PALETTE now;
    get_palette(now);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(now[i].r, vorn_palette[i].r) << "entry " << i;
        EXPECT_EQ(now[i].g, vorn_palette[i].g) << "entry " << i;
        EXPECT_EQ(now[i].b, vorn_palette[i].b) << "entry " << i;
    }
}

// The free-standing gradient: a reversed range does nothing, one entry takes the start,
// components stay within 0..63 and entries beyond the palette are never written.
TEST_F(VisPalette, GradientRoutine) {
    vorn_gfx_palette_gradient(20, 10, 1, 2, 3, 4, 5, 6);
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(is_marker(i)) << "entry " << i;

    vorn_gfx_palette_gradient(30, 30, 5.9f, 6, 7, 60, 60, 60);
    EXPECT_TRUE(is(30, 5, 6, 7));
    EXPECT_TRUE(is_marker(31));

    vorn_gfx_palette_gradient(40, 43, 0, 63, 10, 3, 0, 10);  // steps 1, -21, 0
    EXPECT_TRUE(is(40, 0, 63, 10));
    EXPECT_TRUE(is(42, 2, 21, 10));
    EXPECT_TRUE(is(43, 3, 0, 10));

    vorn_gfx_palette_gradient(250, 300, -50, 500, 1e30f, 0, 0, 0);
    EXPECT_TRUE(is(250, 0, 63, 63));
    vorn_gfx_palette_gradient(-10, 2, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(is(0, 0, 0, 0));
    EXPECT_TRUE(is(2, 0, 0, 0));
    EXPECT_TRUE(is_marker(3));
}

}  // namespace
