// The image modifiers: which work pixels each writes and from where, what the band
// modifiers leave alone, the angle they advance, the rotations' sense and centre, the
// remap modifiers' table reads, and the stretch that never reads outside its source.
#include "tests/unit/vis_render_support.h"

#include "vis/vis_internal.h"

#include <vector>

namespace {

using vis_render_support::bitmap_ptr;
using vis_render_support::make_bitmap;
using vis_render_support::px;

enum { ZOOMIN, FISHEYE, ZOOMUP, SCROLLUPDOWN, ZOOMDOWN, SCROLLRIGHTLEFT, DOUBLEFISHEYE,
       SINZOOM, INVSINZOOM, ZOOMOUT, SPHERE, ROTATE_LEFT, ROTATE_RIGHT, ROTATE_LEFT_ZOOM,
       ROTATE_RIGHT_ZOOM, SPIRAL_LEFT };

constexpr int marker = 254;  // what the work picture holds before the modifier runs

// A frame buffer and a work picture (all `marker`), and the angle kept for each test.
class VisModifier : public ::testing::Test {
protected:
    void SetUp() override {
        vis_render_support::need_allegro();
        src = make_bitmap(320, 200, 7);
        dst = make_bitmap(320, 200, marker);
        angle_ = gfx_angle;
        gfx_angle = 0;
    }
    void TearDown() override { gfx_angle = angle_; }

    // Number of pixels of row y (or of column x) of the work picture equal to `v`.
    int in_row(int y, int v) const {
        int n = 0;
        for (int x = 0; x < 320; ++x) n += px(dst.get(), x, y) == v;
        return n;
    }
    int in_column(int x, int v) const {
        int n = 0;
        for (int y = 0; y < 200; ++y) n += px(dst.get(), x, y) == v;
        return n;
    }
    // The frame buffer with pixel (x, y) = f(x, y).
    template <class F> void paint(F f) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) src->line[y][x] = static_cast<unsigned char>(f(x, y));
    }

    bitmap_ptr src, dst;

private:
    float angle_ = 0;
};

// The scrolls move each half by 4 and leave the 4 rows or columns between them alone.
TEST_F(VisModifier, ScrollsKeepTheGap) {
    paint([](int, int y) { return y; });
    _vorn_gfx_apply_modifier(SCROLLUPDOWN, src.get(), dst.get());
    for (int y = 0; y < 200; ++y) {
        int expected = y < 100 ? y + 4 : (y < 104 ? marker : y - 4);
        ASSERT_EQ(in_row(y, expected), 320) << "row " << y;
    }

    dst = make_bitmap(320, 200, marker);
    paint([](int x, int) { return x % 200; });
    _vorn_gfx_apply_modifier(SCROLLRIGHTLEFT, src.get(), dst.get());
    for (int x = 0; x < 320; ++x) {
        int expected = x < 160 ? (x + 4) % 200 : (x < 164 ? marker : (x - 4) % 200);
        ASSERT_EQ(in_column(x, expected), 200) << "column " << x;
    }
}

// The zooms write every pixel from their source rectangle; ZOOMOUT leaves its border.
TEST_F(VisModifier, Zooms) {
    struct Case {
        int modifier, top_row_from, bottom_row_max;
    } cases[] = {{ZOOMIN, 4, 196}, {ZOOMUP, 16, 199}, {ZOOMDOWN, 0, 183}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "modifier " << c.modifier);
        dst = make_bitmap(320, 200, marker);
        paint([](int, int y) { return y; });
        _vorn_gfx_apply_modifier(c.modifier, src.get(), dst.get());
        EXPECT_EQ(in_row(0, c.top_row_from), 320);
        EXPECT_LE(px(dst.get(), 0, 199), c.bottom_row_max);
        EXPECT_GT(px(dst.get(), 0, 199), c.bottom_row_max - 3);
        for (int y = 0; y < 200; ++y) ASSERT_EQ(in_row(y, marker), 0) << "row " << y;
        paint([](int x, int) { return x / 2; });
        _vorn_gfx_apply_modifier(c.modifier, src.get(), dst.get());
        EXPECT_EQ(in_column(0, 8 / 2), 200);
        EXPECT_LE(px(dst.get(), 319, 0), 312 / 2);
        EXPECT_GE(px(dst.get(), 319, 0), 310 / 2);
    }

    dst = make_bitmap(320, 200, marker);
    paint([](int, int) { return 7; });
    _vorn_gfx_apply_modifier(ZOOMOUT, src.get(), dst.get());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            bool border = x < 8 || x > 312 || y < 4 || y > 196;
            ASSERT_EQ(px(dst.get(), x, y), border ? marker : 7) << "(" << x << ", " << y << ")";
        }
}

// FISHEYE clears the work picture and draws a lens over rows 13 to 186: full width at row
// 100, 4 columns in its top band (rows 13-14) and 12 in its bottom band (rows 185-186),
// which is drawn over the 20 columns of the band before it (rows 184-185).
TEST_F(VisModifier, FisheyeLens) {
    _vorn_gfx_apply_modifier(FISHEYE, src.get(), dst.get());
    for (int y = 0; y < 200; ++y) {
        ASSERT_EQ(in_row(y, marker), 0) << "row " << y;
        if (y < 13 || y > 186) ASSERT_EQ(in_row(y, 0), 320) << "row " << y;
        else ASSERT_GT(in_row(y, 7), 0) << "row " << y;
    }
    EXPECT_EQ(in_row(100, 7), 320);
    EXPECT_EQ(in_row(13, 7), 4);
    EXPECT_EQ(in_row(14, 7), 12);
    EXPECT_EQ(in_row(185, 7), 20);
    EXPECT_EQ(in_row(186, 7), 12);
}

// DOUBLEFISHEYE draws in every row, its last band at row 199 included (clipped to the
// picture, never read from row 200); SPHERE's bands beyond the edges are clipped alike.
TEST_F(VisModifier, LensBandsAtTheEdges) {
    _vorn_gfx_apply_modifier(DOUBLEFISHEYE, src.get(), dst.get());
    for (int y = 0; y < 200; ++y) {
        ASSERT_EQ(in_row(y, marker), 0) << "row " << y;
        ASSERT_GT(in_row(y, 7), 0) << "row " << y;
    }
    dst = make_bitmap(320, 200, marker);
    _vorn_gfx_apply_modifier(SPHERE, src.get(), dst.get());
    EXPECT_EQ(in_row(0, marker), 0);
    EXPECT_GT(in_row(0, 7), 0);
    EXPECT_GT(in_row(199, 7), 0);
    EXPECT_EQ(in_row(100, 7), 320);
}

// SINZOOM writes every pixel and adds 400 to the angle; INVSINZOOM writes each row from s
// to 318 - s only (never column 319) and adds 100.
TEST_F(VisModifier, SineZooms) {
    _vorn_gfx_apply_modifier(SINZOOM, src.get(), dst.get());
    EXPECT_EQ(gfx_angle, 400.0f);
    for (int y = 0; y < 200; ++y) ASSERT_EQ(in_row(y, 7), 320) << "row " << y;

    dst = make_bitmap(320, 200, marker);
    gfx_angle = 10;
    _vorn_gfx_apply_modifier(INVSINZOOM, src.get(), dst.get());
    EXPECT_EQ(gfx_angle, 110.0f);
    EXPECT_EQ(in_column(319, marker), 200);
    for (int y = 0; y < 200; ++y) {
        int first = 0, last = 319;
        while (first < 320 && px(dst.get(), first, y) == marker) ++first;
        while (last >= 0 && px(dst.get(), last, y) == marker) --last;
        ASSERT_EQ(first + last, 318) << "row " << y;
        ASSERT_EQ(in_row(y, 7), last - first + 1) << "row " << y;
    }
}

// The centre of mass of the pixels of value v in the work picture.
std::pair<double, double> centroid(BITMAP *b, int v) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (px(b, x, y) == v) sx += x, sy += y, ++n;
    return n ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
}

// ROTATE_LEFT turns counter-clockwise on the screen and ROTATE_RIGHT clockwise, by 5.625
// degrees about the centre; the zooming ones put the frame's centre at (176, 110). What the
// turned picture leaves uncovered is 0.
TEST_F(VisModifier, Rotations) {
    auto block = [this](int cx, int cy) {
        paint([](int, int) { return 0; });
        rectfill(src.get(), cx - 2, cy - 2, cx + 2, cy + 2, 50);
    };
    struct Case {
        int modifier, from_x, from_y;
        double to_x, to_y;
    } cases[] = {
        {ROTATE_LEFT, 260, 100, 159.5 + 100.5 * 0.99518, 99.5 - 100.5 * 0.09802},
        {ROTATE_RIGHT, 260, 100, 159.5 + 100.5 * 0.99518, 99.5 + 100.5 * 0.09802},
        {ROTATE_LEFT_ZOOM, 160, 100, 176, 110},
        {ROTATE_RIGHT_ZOOM, 160, 100, 176, 110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "modifier " << c.modifier);
        dst = make_bitmap(320, 200, marker);
        block(c.from_x, c.from_y);
        _vorn_gfx_apply_modifier(c.modifier, src.get(), dst.get());
        auto [x, y] = centroid(dst.get(), 50);
        EXPECT_NEAR(x, c.to_x, 1.5);
        EXPECT_NEAR(y, c.to_y, 1.5);
        EXPECT_EQ(in_row(0, marker), 0);
        EXPECT_EQ(px(dst.get(), 0, 0), 0);
        EXPECT_EQ(px(dst.get(), 319, 199), 0);
    }
}

// A remap modifier copies, for every work pixel, the frame-buffer pixel its table names;
// modifier 15 + k reads table k. A modifier index out of range writes nothing.
TEST_F(VisModifier, RemapReadsItsOwnTable) {
    std::vector<gfx_remap_entry> saved(&gfx_remap_tables[0][0][0], &gfx_remap_tables[0][0][0] +
                                                                      11 * 320 * 200);
    for (int k = 0; k < 11; ++k)
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 200; ++y)
                gfx_remap_tables[k][x][y] = {(x * 7 + k) % 320, (y * 3 + k) % 200};
    _vorn_gfx_index_remap_tables();
    paint([](int x, int y) { return (x + 13 * y) & 255; });
    for (int k = 0; k < 11; ++k) {
        _vorn_gfx_apply_modifier(SPIRAL_LEFT + k, src.get(), dst.get());
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                int sx = (x * 7 + k) % 320, sy = (y * 3 + k) % 200;
                ASSERT_EQ(px(dst.get(), x, y), px(src.get(), sx, sy))
                    << "table " << k << " (" << x << ", " << y << ")";
            }
    }
    std::copy(saved.begin(), saved.end(), &gfx_remap_tables[0][0][0]);
    _vorn_gfx_index_remap_tables();

    dst = make_bitmap(320, 200, marker);
    _vorn_gfx_apply_modifier(26, src.get(), dst.get());
    _vorn_gfx_apply_modifier(-1, src.get(), dst.get());
    for (int y = 0; y < 200; ++y) ASSERT_EQ(in_row(y, marker), 320);
}

// Every remap modifier over the real tables, on noise, gives each work pixel the frame
// pixel its entry names: from a frame buffer laid out as Allegro makes it, and from one
// that is a window of a larger picture (rows not 320 bytes apart).
TEST_F(VisModifier, RemapOfTheRealTablesOnNoise) {
    _vorn_gfx_build_remap_tables();
    auto parent = make_bitmap(331, 211);
    bitmap_ptr window(create_sub_bitmap(parent.get(), 5, 7, 320, 200));
    std::srand(4321);
    for (BITMAP *from : {src.get(), window.get()}) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) from->line[y][x] = static_cast<unsigned char>(std::rand());
        for (int k = 0; k < 11; ++k) {
            dst = make_bitmap(320, 200, marker);
            _vorn_gfx_apply_modifier(SPIRAL_LEFT + k, from, dst.get());
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) {
                    const gfx_remap_entry &e = gfx_remap_tables[k][x][y];
                    ASSERT_EQ(px(dst.get(), x, y), px(from, e.sx, e.sy))
                        << "table " << k << " (" << x << ", " << y << ")"
                        << (from == src.get() ? "" : " from a window");
                }
        }
    }
}

// The clipped stretch reads only inside its source: the source here is a 320x200 window
// of a larger picture whose rows outside the window hold 222, which must never show.
TEST_F(VisModifier, StretchNeverReadsOutsideItsSource) {
    auto parent = make_bitmap(320, 260, 222);
    bitmap_ptr window(create_sub_bitmap(parent.get(), 0, 30, 320, 200));
    clear_to_color(window.get(), 5);
    struct Case {
        int sy, sh, dy, dh;
        int first_drawn, last_drawn;  // destination rows drawn, -1 for none
    } cases[] = {
        {199, 2, 199, 2, 199, 199},  // a band over the bottom edge: only its first row
        {-3, 5, 10, 5, 13, 14},      // over the top edge: the destination moves with it
        {-38, 5, -38, 5, -1, -1},    // wholly above
        {205, 5, 205, 5, -1, -1},    // wholly below
        {0, 2, 220, 2, 220, 221},    // inside the source, drawn below the picture
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "source row " << c.sy << " height " << c.sh);
        auto out = make_bitmap(320, 240, marker);
        _vorn_gfx_stretch_blit(window.get(), out.get(), 0, c.sy, 320, c.sh, 0, c.dy, 320, c.dh);
        for (int y = 0; y < 240; ++y) {
            bool drawn = c.first_drawn >= 0 && y >= c.first_drawn && y <= c.last_drawn;
            int expected = drawn ? 5 : marker;
            ASSERT_EQ(px(out.get(), 0, y), expected) << "row " << y;
            ASSERT_EQ(px(out.get(), 319, y), expected) << "row " << y;
        }
    }
}

}  // namespace
