// The waveforms' own line and circle against Allegro's `line` and `circle`: every line the
// laser, multi-laser and spinning-line waveforms can draw, every radius the concentric
// waveform can draw, and random lines and circles crossing the edges of whole bitmaps,
// smaller clip rectangles and sub-bitmaps, must leave the very same bytes. Each check
// draws on two copies of one noisy picture, one with Allegro and one with the player's
// routine, and compares the whole pictures.
#include "tests/unit/vis_render_support.h"

#include "vis/vis_internal.h"

#include <cstdint>
#include <cstring>
#include <random>

namespace {

using vis_render_support::bitmap_ptr;
using vis_render_support::make_bitmap;

// Two copies of one noisy picture (or sub-bitmaps of them), drawn on by Allegro
// (`reference`) and by the player (`ours`), and kept equal between checks.
class VisRaster : public ::testing::Test {
protected:
    void SetUp() override { vis_render_support::need_allegro(); }
    void TearDown() override { solid_mode(); }

    // Fresh w x h pictures of noise in colours 0..251 (the visualisation's range).
    void make_pictures(int w, int h) {
        ref_sub_.reset();
        our_sub_.reset();
        reference_ = make_bitmap(w, h);
        ours_ = make_bitmap(w, h);
        std::mt19937 noise(w * 1000 + h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reference_->line[y][x] = ours_->line[y][x] =
                    static_cast<unsigned char>(noise() % 252);
        ref_target_ = reference_.get();
        our_target_ = ours_.get();
    }
    // Whether both whole pictures (not only the targets) hold the same bytes.
    bool same() const {
        for (int y = 0; y < reference_->h; ++y)
            if (std::memcmp(reference_->line[y], ours_->line[y], reference_->w) != 0) return false;
        return true;
    }
    // Makes `ours` equal to `reference` again after a check that failed.
    void resync() {
        for (int y = 0; y < reference_->h; ++y)
            std::memcpy(ours_->line[y], reference_->line[y], reference_->w);
    }
    // Draws the line both ways; true when the pictures still agree.
    bool line_agrees(int x1, int y1, int x2, int y2, int colour) {
        line(ref_target_, x1, y1, x2, y2, colour);
        _vorn_gfx_line(our_target_, x1, y1, x2, y2, colour);
        if (same()) return true;
        resync();
        return false;
    }
    // Draws the circle both ways; true when the pictures still agree.
    bool circle_agrees(int x, int y, int r, int colour) {
        circle(ref_target_, x, y, r, colour);
        _vorn_gfx_circle(our_target_, x, y, r, colour);
        if (same()) return true;
        resync();
        return false;
    }
    // Draws on sub-bitmaps of both pictures from here on.
    void use_sub_bitmaps(int x, int y, int w, int h) {
        ref_sub_.reset(create_sub_bitmap(reference_.get(), x, y, w, h));
        our_sub_.reset(create_sub_bitmap(ours_.get(), x, y, w, h));
        ref_target_ = ref_sub_.get();
        our_target_ = our_sub_.get();
    }
    // Sets one clip rectangle on both targets.
    void clip(int x1, int y1, int x2, int y2) {
        set_clip_rect(ref_target_, x1, y1, x2, y2);
        set_clip_rect(our_target_, x1, y1, x2, y2);
    }

    bitmap_ptr reference_, ours_, ref_sub_, our_sub_;
    BITMAP *ref_target_ = nullptr;
    BITMAP *our_target_ = nullptr;
};

// Every line that can occur: from (160, 100) to every end point within 127 columns and
// rows (LASER's and SPINLINES's rays, the longer ones clipped at the top and bottom), and
// from each of MULTILASER's five centres to every end point within 63. Every slope, both
// directions of each, the ties between the axes and single points are among them.
TEST_F(VisRaster, EveryWaveformRayMatches) {
    make_pictures(320, 200);
    struct Sweep {
        int cx, cy, reach;
    } sweeps[] = {{160, 100, 127}, {80, 100, 63}, {240, 100, 63}, {160, 50, 63}, {160, 150, 63}};
    for (const Sweep &s : sweeps) {
        int colour = 0;
        for (int dy = -s.reach; dy <= s.reach; ++dy)
            for (int dx = -s.reach; dx <= s.reach; ++dx) {
                colour = (colour + 37) % 255;
                ASSERT_TRUE(line_agrees(s.cx, s.cy, s.cx + dx, s.cy + dy, colour))
                    << "from (" << s.cx << ", " << s.cy << ") by (" << dx << ", " << dy << ")";
            }
    }
}

// Every radius the concentric waveform can draw (0..127 about (160, 100), the larger ones
// clipped at the top and bottom), and again after the pixels were first recorded on a
// narrower bitmap; radii outside the recorded range are drawn as Allegro draws them.
TEST_F(VisRaster, EveryConcentricRadiusMatches) {
    make_pictures(97, 61);  // another row stride first
    for (int r : {0, 1, 5, 30, 64, 127})
        ASSERT_TRUE(circle_agrees(48, 30, r, 200)) << "radius " << r;
    make_pictures(320, 200);
    for (int r = 0; r <= 127; ++r)
        ASSERT_TRUE(circle_agrees(160, 100, r, (2 * r + 1) % 256)) << "radius " << r;
    for (int r : {-3, -1, 128, 140, 300})
        ASSERT_TRUE(circle_agrees(160, 100, r, 77)) << "radius " << r;
}

// Random lines and circles about and across the edges: the whole picture, a clip
// rectangle inside it, a sub-bitmap (whose rows lie at its parent's stride) with a clip
// rectangle of its own, and a clip rectangle of one pixel. End points and centres reach
// well outside, so lines that only cross a corner, lie wholly outside or run along an
// edge are among them; horizontal, vertical and diagonal lines are drawn on purpose.
TEST_F(VisRaster, ClippedLinesAndCirclesMatch) {
    struct Setting {
        bool sub;
        int clip[4];  // x1, y1, x2, y2 inclusive; x1 < 0: the whole target
    } settings[] = {
        {false, {-1, 0, 0, 0}}, {false, {13, 9, 300, 171}}, {true, {5, 4, 180, 101}},
        {false, {40, 40, 40, 40}},
    };
    std::mt19937 rng(2024);
    auto coord = [&rng](int lo, int hi) {
        return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
    };
    for (const Setting &s : settings) {
        make_pictures(320, 200);
        if (s.sub) use_sub_bitmaps(50, 30, 200, 120);
        if (s.clip[0] >= 0) clip(s.clip[0], s.clip[1], s.clip[2], s.clip[3]);
        const int w = our_target_->w, h = our_target_->h;
        for (int n = 0; n < 4000; ++n) {
            int x1 = coord(-w, 2 * w), y1 = coord(-h, 2 * h);
            int x2 = coord(-w, 2 * w), y2 = coord(-h, 2 * h);
            switch (n % 8) {
            case 0: y2 = y1; break;                          // horizontal
            case 1: x2 = x1; break;                          // vertical
            case 2: y2 = y1 + (x2 - x1); break;              // diagonal
            case 3: y2 = y1 - (x2 - x1); break;              // the other diagonal
            case 4: x2 = x1 + coord(-3, 3); break;           // steep
            default: break;
            }
            ASSERT_TRUE(line_agrees(x1, y1, x2, y2, n % 256))
                << "setting " << (&s - settings) << ": (" << x1 << ", " << y1 << ") to (" << x2
                << ", " << y2 << ")";
        }
        // Lines far longer than the picture, up to the longest drawn directly (16384
        // along the major axis) and one beyond it.
        const int long_lines[][4] = {{-3000, -1000, 3000, 1300}, {-8000, 50, 8384, 150},
                                     {60, -8192, 20, 8192}, {-9000, 0, 9000, 199}};
        for (const auto &l : long_lines)
            ASSERT_TRUE(line_agrees(l[0], l[1], l[2], l[3], 99))
                << "setting " << (&s - settings) << ": (" << l[0] << ", " << l[1] << ") to ("
                << l[2] << ", " << l[3] << ")";
        for (int n = 0; n < 1500; ++n) {
            const int x = coord(-140, w + 140), y = coord(-140, h + 140), r = coord(0, 127);
            ASSERT_TRUE(circle_agrees(x, y, r, n % 256))
                << "setting " << (&s - settings) << ": (" << x << ", " << y << ") radius " << r;
        }
    }
}

// In any drawing mode but the solid one both are left to Allegro (a direct write would set
// the colour where XOR mode mixes it into the picture).
TEST_F(VisRaster, OtherDrawingModesMatch) {
    make_pictures(320, 200);
    xor_mode(TRUE);
    for (int r : {0, 3, 40, 127}) ASSERT_TRUE(circle_agrees(160, 100, r, 0x5A)) << "radius " << r;
    ASSERT_TRUE(line_agrees(10, 10, 300, 190, 0x33));
    ASSERT_TRUE(line_agrees(-20, 150, 330, 20, 0x0F));
    solid_mode();
    ASSERT_TRUE(circle_agrees(160, 100, 40, 0x5A));
}

}  // namespace
