// The waveform step on fixed scope blocks: which pixels each waveform sets for known
// levels, for both engines' scope layouts (one interleaved block behind both pointers, or
// two arrays), one decode step before each point, and the pointers taken once per frame,
// never read beyond the scope length, with null reading as silence.
#include "tests/unit/allegro_once.h"
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/engine.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

namespace {

// Allegro without a display (memory bitmaps only), installed once for the whole binary.
void need_allegro() {
    if (!system_driver) {
        set_uformat(U_ASCII);
        ASSERT_EQ(vorn_test_install_allegro(), 0);
    }
}

// A fake engine: its decode step counts calls and runs a hook that may rewrite the scope
// samples or move the pointers.
audio_engine g_engine;
int g_decodes = 0;
std::function<void(int)> g_on_decode;
// The fake engine's decode step.
int fake_decode() {
    if (g_on_decode) g_on_decode(g_decodes);
    g_decodes++;
    return 0;
}

std::vector<int> g_rand_values;
size_t g_rand_at = 0;
// Scripted generator: the listed values in turn (0 when none are listed).
int scripted_rand() { return g_rand_values.empty() ? 0 : g_rand_values[g_rand_at++ % g_rand_values.size()]; }

class Waveform : public ::testing::Test {
protected:
    void SetUp() override {
        need_allegro();
        work_ = create_bitmap_ex(8, 320, 200);
        ASSERT_NE(work_, nullptr);
        clear_to_color(work_, 0);
        saved_work_ = gfx_work_buffer;
        gfx_work_buffer = work_;
        saved_engine_ = audio_engine_current;
        g_engine = audio_engine{};
        g_engine.decode_frame = fake_decode;
        audio_engine_current = &g_engine;
        g_decodes = 0;
        g_on_decode = nullptr;
        vorn_gfx_reset();
        vorn_gfx_rand = scripted_rand;
        g_rand_values.clear();
        g_rand_at = 0;
    }
    void TearDown() override {
        gfx_work_buffer = saved_work_;
        destroy_bitmap(work_);
        audio_engine_current = saved_engine_;
        g_on_decode = nullptr;
        vorn_gfx_reset();
    }

    // Two arrays of 1024 samples, left and right.
    void two_arrays(uint16_t left, uint16_t right) {
        left_.assign(1024, left);
        right_.assign(1024, right);
        g_engine.scope_left = left_.data();
        g_engine.scope_right = right_.data();
        g_engine.scope_length = 1024;
    }
    // One interleaved block behind both pointers.
    void interleaved(const std::vector<uint16_t> &block) {
        left_ = block;
        g_engine.scope_left = left_.data();
        g_engine.scope_right = left_.data();
        g_engine.scope_length = static_cast<int>(block.size());
    }
    // Draws one frame's waveform step with `waveform`.
    void draw(int waveform) {
        gfx_waveform = waveform;
        _vorn_gfx_draw_waveform(_vorn_gfx_take_scope());
    }
    // Number of pixels that are not colour 0.
    int lit() const {
        int n = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) n += getpixel(work_, x, y) != 0;
        return n;
    }
    // The work picture's pixel at (x, y).
    int px(int x, int y) const { return getpixel(work_, x, y); }

    BITMAP *work_ = nullptr;
    std::vector<uint16_t> left_, right_;

private:
    BITMAP *saved_work_ = nullptr;
    audio_engine *saved_engine_ = nullptr;
};

// DOTS and DUALHORIZONTAL: two pixels per column 32..287 of colour 251 on the rows the
// levels give; every point is one decode step.
TEST_F(Waveform, DotsAndDualHorizontalRows) {
    struct Case {
        int waveform;
        uint16_t left, right;
        int row_left, row_right;
    } cases[] = {
        {0, 0x8000, 0x8000, 101, 101},  // silence: both on row 101
        {0, 0x0000, 0xFFFF, 37, 164},
        {4, 0xFFFF, 0xFFFF, 145, 182},
        {4, 0x0000, 0x8000, 18, 119},
    };
    for (const Case &c : cases) {
        clear_to_color(work_, 0);
        g_decodes = 0;
        two_arrays(c.left, c.right);
        draw(c.waveform);
        EXPECT_EQ(g_decodes, 256);
        for (int x = 32; x < 288; x++) {
            ASSERT_EQ(px(x, c.row_left), 251) << "waveform " << c.waveform << " x " << x;
            ASSERT_EQ(px(x, c.row_right), 251) << "waveform " << c.waveform << " x " << x;
        }
        EXPECT_EQ(lit(), c.row_left == c.row_right ? 256 : 512) << "waveform " << c.waveform;
        EXPECT_EQ(gfx_angle, 0.0f);
    }
}

// The interleaved layout: point i reads element 4i through both pointers, so both dots
// of a column coincide and follow that element; the two-array layout reads element 4i of
// each array.
TEST_F(Waveform, ScopeLayouts) {
    std::vector<uint16_t> block(1024, 0x8000);
    for (int i = 0; i < 256; i++) {
        block[4 * i] = static_cast<uint16_t>((i % 128) << 9);  // level i % 128
        block[4 * i + 1] = 0xFFFF;                          // the other channel, never read
    }
    interleaved(block);
    draw(0);
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(px(32 + i, (i % 128) + 37), 251) << i;
        ASSERT_EQ(px(32 + i, 127 + 37), (i % 128) == 127 ? 251 : 0) << i;
    }
    EXPECT_EQ(lit(), 256);

    clear_to_color(work_, 0);
    two_arrays(0x8000, 0x8000);
    for (int i = 0; i < 1024; i++) {
        left_[i] = static_cast<uint16_t>(((i / 4) % 128) << 9);
        right_[i] = static_cast<uint16_t>((127 - (i / 4) % 128) << 9);
    }
    draw(0);
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(px(32 + i, (i % 128) + 37), 251) << i;
        ASSERT_EQ(px(32 + i, 127 - (i % 128) + 37), 251) << i;
    }
}

// Samples that a decode step writes reach the points after it; a pointer the engine moves
// during a step serves only from the next frame on (the frame keeps the pointers it took).
TEST_F(Waveform, DecodeStepsFeedTheFollowingPoints) {
    two_arrays(0x8000, 0x8000);
    // each step writes level (step % 100) into the element the next point reads
    g_on_decode = [this](int step) {
        left_[4 * step] = static_cast<uint16_t>((step % 100) << 9);
        right_[4 * step] = static_cast<uint16_t>((step % 100) << 9);
    };
    draw(0);
    for (int i = 0; i < 256; i++) ASSERT_EQ(px(32 + i, (i % 100) + 37), 251) << i;

    // after step 100 the engine hands out a new pair of arrays (all 0xFFFF)
    clear_to_color(work_, 0);
    two_arrays(0x8000, 0x8000);
    std::vector<uint16_t> fresh(1024, 0xFFFF);
    g_decodes = 0;
    g_on_decode = [&fresh](int step) {
        if (step == 100) {
            g_engine.scope_left = fresh.data();
            g_engine.scope_right = fresh.data();
        }
    };
    draw(0);
    for (int i = 0; i < 256; i++) ASSERT_EQ(px(32 + i, 101), 251) << i;
    EXPECT_EQ(lit(), 256);

    // the next frame takes the new pointers
    clear_to_color(work_, 0);
    g_on_decode = nullptr;
    draw(0);
    for (int i = 0; i < 256; i++) ASSERT_EQ(px(32 + i, 164), 251) << i;
}

// Blocks that are missing or shorter than the 1024 elements the points span read as
// silence from where they end (the vectors are exactly as long as the engine says, so an
// over-read shows under the address sanitizer).
TEST_F(Waveform, MissingOrShortBlocksReadAsSilence) {
    struct Case {
        bool left_null, right_null;
        int length;
        int silent_from;  // first point that must read silence
    } cases[] = {
        {true, true, 1024, 0}, {true, false, 1024, 0}, {false, false, 0, 0},
        {false, false, 512, 128}, {false, false, 513, 129}, {false, false, -4, 0},
    };
    for (const Case &c : cases) {
        clear_to_color(work_, 0);
        const size_t n = c.length > 0 ? static_cast<size_t>(c.length) : 1;
        left_.assign(n, 0x0000);
        right_.assign(n, 0x0000);
        g_engine.scope_left = c.left_null ? nullptr : left_.data();
        g_engine.scope_right = c.right_null ? nullptr : right_.data();
        g_engine.scope_length = c.length;
        draw(0);
        for (int i = 0; i < 256; i++) {
            const bool silent = i >= c.silent_from;
            const int row_left = (silent || c.left_null) ? 101 : 37;
            const int row_right = (silent || c.right_null) ? 101 : 37;
            ASSERT_EQ(px(32 + i, row_left), 251) << "length " << c.length << " point " << i;
            ASSERT_EQ(px(32 + i, row_right), 251) << "length " << c.length << " point " << i;
        }
    }
}

// Without an engine nothing is decoded and the frame's block serves every point.
TEST_F(Waveform, NoEngineUsesTheFrameBlock) {
    two_arrays(0xFFFF, 0xFFFF);
    const vorn_gfx_scope scope = _vorn_gfx_take_scope();
    audio_engine_current = nullptr;
    EXPECT_EQ(_vorn_gfx_take_scope().left, nullptr);
    gfx_waveform = 0;
    _vorn_gfx_draw_waveform(scope);
    for (int x = 32; x < 288; x++) ASSERT_EQ(px(x, 164), 251);
    EXPECT_EQ(g_decodes, 0);
}

// The polar waveforms turn the angle a full circle per frame, SPINLINES by 25.6 degrees;
// CIRCLE traces radius 32 about the centre in silence, a single point for samples of 0.
TEST_F(Waveform, CircleAndAngle) {
    two_arrays(0x8000, 0x8000);
    draw(2);
    EXPECT_FLOAT_EQ(gfx_angle, 360.0f);
    EXPECT_EQ(px(160, 132), 251);  // a = 0: (160 + 32 sin 0, 100 + 32 cos 0)
    // a = 90 degrees with the visualisation's pi: sin is just below 1, trunc gives 191
    const double a90 = 90.0 / 180.0 * 3.142;
    EXPECT_EQ(px(static_cast<int>(160 + 32 * std::sin(a90)), static_cast<int>(100 + 32 * std::cos(a90))), 251);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (px(x, y)) {
                const double r = std::hypot(x - 160.0, y - 100.0);
                ASSERT_NEAR(r, 32.0, 1.5) << x << "," << y;
            }

    for (int wf : {3, 5, 6}) {
        gfx_angle = 0.0f;
        draw(wf);
        EXPECT_FLOAT_EQ(gfx_angle, 360.0f) << wf;
    }
    gfx_angle = 10.0f;
    draw(8);
    EXPECT_NEAR(gfx_angle, 35.6f, 1e-3);
    for (int wf : {0, 1, 4, 7, 9, 10}) {
        gfx_angle = 7.0f;
        draw(wf);
        EXPECT_EQ(gfx_angle, 7.0f) << wf;
    }

    clear_to_color(work_, 0);
    two_arrays(0, 0);
    draw(2);
    EXPECT_EQ(lit(), 1);
    EXPECT_EQ(px(160, 100), 251);
}

// SOLID, CONCENTRIC, CORNERS, LASER: the colours and extents the levels give.
TEST_F(Waveform, LinesAndCircles) {
    two_arrays(0x8000, 0x8000);  // silence
    draw(1);
    for (int x = 32; x < 288; x++) {
        EXPECT_EQ(px(x, 100), 128);
        EXPECT_EQ(px(x, 101), 128);
        EXPECT_EQ(px(x, 99), 0);
        EXPECT_EQ(px(x, 102), 0);
    }
    clear_to_color(work_, 0);
    draw(9);  // a circle of radius 64 in colour 128
    EXPECT_EQ(px(160 + 64, 100), 128);
    EXPECT_EQ(px(160, 100 - 64), 128);
    EXPECT_EQ(px(160, 100), 0);

    clear_to_color(work_, 0);
    two_arrays(0, 0);
    draw(1);  // from row 100 up to row 37 in colour 0: nothing visible
    EXPECT_EQ(lit(), 0);
    draw(3);  // single points at the centre in colour 0
    EXPECT_EQ(lit(), 0);

    clear_to_color(work_, 0);
    two_arrays(0xFFFF, 0xFFFF);
    draw(9);
    EXPECT_EQ(px(160 + 127, 100), 254);
    EXPECT_EQ(px(160 - 127, 100), 254);
    clear_to_color(work_, 0);
    draw(7);  // from (x, 127) to (320 - x, 73), colour 254
    EXPECT_EQ(px(32, 127), 254);
    EXPECT_EQ(px(288, 73), 254);
    EXPECT_EQ(px(287, 127), 254);
    EXPECT_EQ(px(160, 100), 254);
}

// CONCENTRIC: levels 64 and 64 or 65 give circles of radius 64 in colour 128 or 129; the
// circle of the last point shows, also when a colour comes back after another one.
TEST_F(Waveform, ConcentricShowsTheLastPointsColour) {
    struct Case {
        int odd_from, odd_to;  // points whose right level is 65 (colour 129)
        int colour;            // the colour the circle must end in
    } cases[] = {{100, 101, 128}, {255, 255, 129}, {0, 254, 128}, {0, 255, 129}};
    for (const Case &c : cases) {
        clear_to_color(work_, 0);
        two_arrays(0x8000, 0x8000);
        for (int i = c.odd_from; i <= c.odd_to; i++) right_[4 * i] = 65 << 9;
        draw(9);
        EXPECT_EQ(px(160 + 64, 100), c.colour) << c.odd_from << ".." << c.odd_to;
        int lit_in_colour = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) lit_in_colour += px(x, y) == c.colour;
        EXPECT_EQ(lit_in_colour, lit()) << c.odd_from << ".." << c.odd_to;
    }
}

// SPINLINES: a ray of colour 251 and the opposite ray of colour 128, full levels.
TEST_F(Waveform, SpinLinesRays) {
    two_arrays(0x8000, 0x8000);
    draw(8);
    // point 0 at a = 0: to (160, 164) in 251 and to (160 + 64 sin(rad 180), 100 + 64 cos(rad 180)),
    // which with 3.142 for pi truncates to (159, 36)
    EXPECT_EQ(px(160, 164), 251);
    const double r180 = 180.0 / 180.0 * 3.142;
    EXPECT_EQ(px(static_cast<int>(160 + 64 * std::sin(r180)), static_cast<int>(100 + 64 * std::cos(r180))), 128);
    EXPECT_EQ(px(159, 36), 128);
}

// BLOBS: rows 50 + (r % 200) / 2 from the generator, radius (L + R) / 64, colour L + R.
TEST_F(Waveform, BlobsFollowTheGenerator) {
    g_rand_values = {0, 199, 1234567};
    two_arrays(0xFFFF, 0xFFFF);  // L + R = 254, radius 3
    draw(10);
    EXPECT_EQ(g_rand_at, 256u);
    EXPECT_EQ(px(32, 50), 254);                            // r = 0
    EXPECT_EQ(px(33, 149), 254);                           // r = 199
    EXPECT_EQ(px(34, 50 + (1234567 % 200) / 2), 254);      // r = 1234567
    EXPECT_EQ(px(32, 53), 254);                            // radius 3 below the first centre
    for (int y = 0; y < 200; y++) {
        EXPECT_EQ(px(10, y), 0);
        if (y < 47 || y > 152) {
            EXPECT_EQ(px(100, y), 0) << y;
        }
    }

    clear_to_color(work_, 0);
    two_arrays(0x8000, 0x8000);  // silence: radius 2 in colour 128
    g_rand_values = {0};
    draw(10);
    EXPECT_EQ(px(32, 52), 128);
    EXPECT_EQ(px(32, 53), 0);
}

}  // namespace
