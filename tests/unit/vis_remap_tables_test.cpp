// The remap tables: the worked points of every table, the range of every entry, and the
// random draws of PEARLGLASS (two per pixel, column first, row by row).
#include "tests/unit/vis_render_support.h"

#include "vis/vis_internal.h"

#include <cstdlib>

namespace {

using vis_render_support::scripted_rand;

enum { SPIRAL_LEFT, SPIRAL_RIGHT, SINCOS, PEARLGLASS, TRISTAR, SPIKES, WATERFALL, WAVYZOOM,
       RIPPLE, WARP, SUCKER };

// Builds the tables once for the whole suite, with the C library's generator.
class VisRemap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _vorn_gfx_build_remap_tables(); }
    static gfx_remap_entry at(int table, int x, int y) { return gfx_remap_tables[table][x][y]; }
};

// The points the tables must name, table by table.
TEST_F(VisRemap, WorkedPoints) {
    struct Case {
        int table, x, y, sx, sy;
    } cases[] = {
        {SPIRAL_LEFT, 200, 100, 195, 102},
        {SPIRAL_RIGHT, 200, 100, 195, 97},
        {SPIRAL_RIGHT, 0, 0, 4, 55},      // column -4.0 mirrored to 4
        {SUCKER, 319, 199, 26, 15},       // (346.1, 215.9) wraps round both edges
        {SUCKER, 200, 100, 220, 100},
        {SUCKER, 200, 80, 217, 71},       // x / 10 is a real division...
        {SUCKER, 120, 80, 109, 74},       // ...so the pull is not symmetric
        {WARP, 0, 0, 80, 50},
        {SINCOS, 32, 20, 32, 20},         // a tile centre
        {SINCOS, 40, 30, 38, 30},         // even tile
        {SINCOS, 100, 30, 100, 29},       // odd tile column
        {WATERFALL, 5, 199, 5, 183},
        {WATERFALL, 5, 25, 5, 23},
        {WATERFALL, 5, 13, 5, 11},
        {WATERFALL, 5, 1, 5, 0},
        {WATERFALL, 5, 0, 5, 0},
    };
    for (const Case &c : cases) {
        gfx_remap_entry e = at(c.table, c.x, c.y);
        EXPECT_EQ(e.sx, c.sx) << "table " << c.table << " (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(e.sy, c.sy) << "table " << c.table << " (" << c.x << ", " << c.y << ")";
    }
}

// The centre of every polar table names itself.
TEST_F(VisRemap, PolarCentresStayPut) {
    for (int table : {SPIRAL_LEFT, SPIRAL_RIGHT, TRISTAR, SPIKES, WAVYZOOM, RIPPLE, WARP, SUCKER}) {
        EXPECT_EQ(at(table, 160, 100).sx, 160) << "table " << table;
        EXPECT_EQ(at(table, 160, 100).sy, 100) << "table " << table;
    }
}

// Every entry of every table lies inside the picture, so applying one never reads outside.
TEST_F(VisRemap, EveryEntryInsideThePicture) {
    for (int t = 0; t < 11; ++t)
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 200; ++y) {
                gfx_remap_entry e = at(t, x, y);
                ASSERT_TRUE(e.sx >= 0 && e.sx < 320 && e.sy >= 0 && e.sy < 200)
                    << "table " << t << " (" << x << ", " << y << ") -> (" << e.sx << ", "
                    << e.sy << ")";
            }
}

// PEARLGLASS is the only table that draws: two numbers per pixel in row-major order, the
// first for the column; offsets are (n mod 16) - 8; edges mirror or wrap.
TEST_F(VisRemap, PearlglassDraws) {
    // Draw 2n is (n mod 16) + 16 and draw 2n+1 is 15 - (n mod 16): pixel n (row-major) moves
    // by (n mod 16) - 8 columns and 7 - (n mod 16) rows.
    scripted_rand rng;
    rng.set_after([](std::size_t n) {
        int pixel = static_cast<int>(n / 2) % 16;
        return (n % 2 == 0) ? pixel + 16 : 15 - pixel;
    });
    _vorn_gfx_build_remap_tables();
    EXPECT_EQ(rng.draws(), 2u * 320 * 200);

    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int n = (y * 320 + x) % 16;
            int sx = std::abs(x + n - 8) % 320, sy = std::abs(y + 7 - n) % 200;
            gfx_remap_entry e = at(PEARLGLASS, x, y);
            ASSERT_EQ(e.sx, sx) << "(" << x << ", " << y << ")";
            ASSERT_EQ(e.sy, sy) << "(" << x << ", " << y << ")";
        }
    // The other tables do not depend on the draws.
    EXPECT_EQ(at(SPIRAL_LEFT, 200, 100).sx, 195);
    EXPECT_EQ(at(SUCKER, 319, 199).sx, 26);
}

}  // namespace
