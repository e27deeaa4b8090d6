// The 3x3 filter: in place (the row above and the pixel to the left are already filtered),
// the kernel applied as written, values clamped to 0..251, and a defined result for every
// kernel and divisor the settings can hold.
#include "tests/unit/vis_render_support.h"

#include "vis/vis_internal.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using vis_render_support::make_bitmap;
using vis_render_support::px;

// Sets the kernel (given row by row, as in the settings: by_row[q][p]) and the divisor for
// one test, and restores the settings afterwards.
class VisFilter : public ::testing::Test {
protected:
    void SetUp() override {
        vis_render_support::need_allegro();
        std::memcpy(kernel_, gfx_filter_kernel, sizeof kernel_);
        reciprocal_ = gfx_filter_reciprocal;
    }
    void TearDown() override {
        std::memcpy(gfx_filter_kernel, kernel_, sizeof kernel_);
        gfx_filter_reciprocal = reciprocal_;
    }
    static void set_kernel(const int (&by_row)[3][3], int divisor) {
        for (int q = 0; q < 3; ++q)
            for (int p = 0; p < 3; ++p) gfx_filter_kernel[p][q] = by_row[q][p];
        gfx_filter_reciprocal = _vorn_gfx_reciprocal(divisor);
    }

private:
    int kernel_[3][3];
    float reciprocal_ = 0;
};

// A lone pixel of 90 at (10, 10) under a box blur of 9: the spread leans down and right.
TEST_F(VisFilter, LonePixelUnderABoxBlur) {
    set_kernel({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 9);
    auto b = make_bitmap(320, 200);
    putpixel(b.get(), 10, 10, 90);
    _vorn_gfx_filter(b.get());

    struct Row {
        int y, x0;
        std::vector<int> values;
    } rows[] = {{9, 9, {10, 11, 11, 1}}, {10, 8, {1, 12, 14, 4, 1}}, {11, 8, {1, 3, 3, 2}}};
    int lit = 0;
    for (const Row &r : rows)
        for (std::size_t i = 0; i < r.values.size(); ++i)
            EXPECT_EQ(px(b.get(), r.x0 + static_cast<int>(i), r.y), r.values[i])
                << "(" << r.x0 + static_cast<int>(i) << ", " << r.y << ")";
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) lit += px(b.get(), x, y) != 0;
    EXPECT_EQ(lit, 13);
}

// One weight of 1 at a time: a weight on a neighbour that is still unfiltered (right or
// below) moves the lone pixel the other way; one on an already filtered neighbour (left
// or above) reads the zeros written before it; the centre keeps it. So the kernel is
// neither mirrored nor transposed.
TEST_F(VisFilter, KernelOrientation) {
    for (int q = -1; q <= 1; ++q)
        for (int p = -1; p <= 1; ++p) {
            SCOPED_TRACE(testing::Message() << "weight at column offset " << p << ", row offset " << q);
            int by_row[3][3] = {};
            by_row[q + 1][p + 1] = 1;
            set_kernel(by_row, 1);
            auto b = make_bitmap(320, 200);
            putpixel(b.get(), 10, 10, 90);
            _vorn_gfx_filter(b.get());

            bool reads_old = q == 1 || (q == 0 && p >= 0);
            int ex = 10 - p, ey = 10 - q;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) {
                    int expected = (reads_old && x == ex && y == ey) ? 90 : 0;
                    ASSERT_EQ(px(b.get(), x, y), expected) << "(" << x << ", " << y << ")";
                }
        }
}

// The identity kernel changes nothing but values above 251; the border is never touched.
TEST_F(VisFilter, IdentityClampsAndKeepsTheBorder) {
    set_kernel({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1);
    auto b = make_bitmap(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) b->line[y][x] = static_cast<unsigned char>((x + 3 * y) & 255);
    _vorn_gfx_filter(b.get());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int v = (x + 3 * y) & 255;
            bool border = x == 0 || x == 319 || y == 0 || y == 199;
            ASSERT_EQ(px(b.get(), x, y), border ? v : std::min(v, 251)) << "(" << x << ", " << y << ")";
        }
}

// A divisor of 0 makes every filtered pixel 0, and so do kernels whose products leave the
// 32-bit range; huge weights with a huge divisor still give a clamped value, not garbage.
TEST_F(VisFilter, ExtremeKernelsAndDivisors) {
    struct Case {
        int weight, divisor, inner;
    } cases[] = {
        {1, 0, 0},                  // infinite reciprocal
        {INT_MAX, 1, 0},            // 9 x 200 x INT_MAX does not fit 32 bits
        {INT_MIN, 1, 0},            // nor does the negative
        {INT_MAX, INT_MAX, 251},    // about 1800, clamped
        {-1, 1, 0},                 // negative sums become 0
        {1, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " divisor " << c.divisor);
        const int w = c.weight;
        set_kernel({{w, w, w}, {w, w, w}, {w, w, w}}, c.divisor);
        auto b = make_bitmap(320, 200, 200);
        _vorn_gfx_filter(b.get());
        EXPECT_EQ(px(b.get(), 1, 1), c.inner);
        EXPECT_EQ(px(b.get(), 160, 100), c.inner);
        EXPECT_EQ(px(b.get(), 318, 198), c.inner);
        EXPECT_EQ(px(b.get(), 0, 0), 200);
        EXPECT_EQ(px(b.get(), 319, 100), 200);
    }
}

// The filter as plainly written: every sum converted on its own, in place.
void reference_filter(BITMAP *b) {
    for (int y = 1; y < b->h - 1; ++y)
        for (int x = 1; x < b->w - 1; ++x) {
            int64_t sum = 0;
            for (int q = -1; q <= 1; ++q)
                for (int p = -1; p <= 1; ++p)
                    sum += int64_t{b->line[y + q][x + p]} * gfx_filter_kernel[p + 1][q + 1];
            b->line[y][x] = static_cast<unsigned char>(_vorn_gfx_filter_value(sum, gfx_filter_reciprocal));
        }
}

// Random kernels, small and large, negative weights and odd divisors included, on noisy
// pictures with values up to 255: the filter gives exactly what the plain form gives.
TEST_F(VisFilter, MatchesThePlainFormForAnyKernel) {
    std::srand(1234);
    const int ranges[] = {1, 3, 10, 30, 100, 100000};
    for (int range : ranges)
        for (int round = 0; round < 4; ++round) {
            int by_row[3][3];
            for (auto &row : by_row)
                for (int &w : row) w = std::rand() % (2 * range + 1) - range;
            if (round == 0) by_row[1][0] = 1;  // the usual left weight
            int divisor = std::rand() % (9 * range) + (round == 3 ? -9 * range : 1);
            set_kernel(by_row, divisor);
            SCOPED_TRACE(testing::Message() << "range " << range << " divisor " << divisor);

            auto a = make_bitmap(320, 200), b = make_bitmap(320, 200);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    a->line[y][x] = b->line[y][x] = static_cast<unsigned char>(std::rand() & 255);
            _vorn_gfx_filter(a.get());
            reference_filter(b.get());
            for (int y = 0; y < 200; ++y)
                ASSERT_EQ(std::memcmp(a->line[y], b->line[y], 320), 0) << "row " << y;
        }
}

// Kernels at the edges of each way the filter sums (looked up up to a total weight of 256,
// 32-bit sums while 255 x the total fits, 64-bit beyond), every kind of left weight, and
// pictures whose rows are shorter than, equal to or just past the filter's working widths:
// all exactly as the plain form gives.
TEST_F(VisFilter, MatchesThePlainFormAtTheLimits) {
    struct Case {
        int by_row[3][3];
        int divisor;
    } kernels[] = {
        {{{1, 1, 1}, {1, 248, 1}, {1, 1, 1}}, 256},         // total 256, the last looked up
        {{{1, 1, 1}, {1, 249, 1}, {1, 1, 1}}, 257},         // total 257
        {{{-1, -1, -1}, {-1, 248, -1}, {-1, -1, -1}}, 200},  // negative, left weight -1
        {{{1, 2, 1}, {0, 4, 2}, {1, 2, 1}}, 13},             // no left weight
        {{{1, 2, 1}, {3, 4, 2}, {1, 2, 1}}, 17},             // left weight 3
        {{{0, 0, 0}, {-128, 0, 0}, {0, 0, 128}}, 1},         // sums of both signs
        {{{1, 1, 1}, {1, 8421496, 1}, {1, 1, 1}}, 8421504},  // 255 x 8421504 fits 32 bits
        {{{1, 1, 1}, {1, 8421497, 1}, {1, 1, 1}}, 8421505},  // 255 x 8421505 does not
        {{{-1, -1, -1}, {-1, -8421496, -1}, {-1, -1, -1}}, -8421504},
        {{{INT_MAX, 0, 0}, {1, INT_MIN, 0}, {0, 0, INT_MAX}}, INT_MAX},
    };
    const int sizes[][2] = {{3, 3}, {4, 7}, {17, 5}, {18, 6}, {19, 4}, {33, 40}, {320, 200}};
    std::srand(99);
    for (const Case &c : kernels)
        for (const auto &size : sizes)
            for (bool noise : {true, false}) {  // noise, or all 255: the largest sums
                set_kernel(c.by_row, c.divisor);
                SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << ", " << size[0] << "x"
                                                << size[1] << (noise ? ", noise" : ", all 255"));
                auto a = make_bitmap(size[0], size[1]), b = make_bitmap(size[0], size[1]);
                for (int y = 0; y < size[1]; ++y)
                    for (int x = 0; x < size[0]; ++x)
                        a->line[y][x] = b->line[y][x] =
                            static_cast<unsigned char>(noise ? std::rand() & 255 : 255);
                _vorn_gfx_filter(a.get());
                reference_filter(b.get());
                for (int y = 0; y < size[1]; ++y)
                    ASSERT_EQ(std::memcmp(a->line[y], b->line[y], size[0]), 0) << "row " << y;
            }
}

// The conversion of one sum: truncation toward zero, the 0..251 clamp, and 0 for products
// that are not finite or lie outside the 32-bit range.
TEST_F(VisFilter, ValueOfASum) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int64_t sum;
        float reciprocal;
        int value;
    } cases[] = {
        {90, 1.0f / 9, 10},     {89, 1.0f / 9, 9},     {-1, 0.5f, 0},
        {300, 1.0f, 251},       {251, 1.0f, 251},      {2147483647, 1.0f, 251},
        {2147483648LL, 1.0f, 0}, {-2147483649LL, 1.0f, 0}, {0, inf, 0},
        {5, inf, 0},            {-5, inf, 0},          {INT64_MAX, 1e-10f, 251},
    };
    for (const Case &c : cases)
        EXPECT_EQ(_vorn_gfx_filter_value(c.sum, c.reciprocal), c.value)
            << "sum " << c.sum << " reciprocal " << c.reciprocal;
}

}  // namespace
