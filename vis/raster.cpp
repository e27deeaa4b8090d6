// Lines and circles for the waveforms, pixel for pixel the same as Allegro's `line` and
// `circle` but written straight into the bitmap's rows. Allegro draws both through a
// putpixel call per pixel (a clip test, the drawing mode and a bank switch each time),
// which made the laser, corner, spinning-line and concentric waveforms the dearest part of
// a frame. Only the 8-bit memory bitmaps the visualisation draws on, with clipping on and
// in the solid drawing mode, take the direct path; anything else is left to Allegro.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vis/vis_internal.h"

namespace {

// Coordinates beyond this (in either direction) go to Allegro, so that no difference or
// clipping bound worked out below comes near the integer limits.
constexpr int COORD_LIMIT = 1 << 20;
// Longer lines (counted along their major axis) go to Allegro: up to this length the
// fixed-point move count of _vorn_gfx_line, in units of 2^-MOVE_SHIFT, is exact.
constexpr int MAX_LINE_MAJOR = 1 << 14;
constexpr int MOVE_SHIFT = 46;
static_assert(4 * uint64_t(MAX_LINE_MAJOR) * MAX_LINE_MAJOR * MAX_LINE_MAJOR +
                      2 * uint64_t(MAX_LINE_MAJOR) * MAX_LINE_MAJOR <
                  (uint64_t{1} << MOVE_SHIFT),
              "the move count of the longest direct line must be exact");
// The largest radius whose pixels are recorded (the waveforms use 0 to 127).
constexpr int MAX_RECORDED_RADIUS = 127;
// Row strides beyond this go to Allegro, so that a recorded offset fits in 32 bits.
constexpr std::ptrdiff_t STRIDE_LIMIT = 1 << 23;

// The distance in bytes from one row of a memory bitmap to the next (its rows are laid out
// one after another, a sub-bitmap's at its parent's stride).
std::ptrdiff_t row_stride(const BITMAP *bmp)
{
    return bmp->h > 1 ? bmp->line[1] - bmp->line[0] : 0;
}

// Whether `bmp` may be written directly: an 8-bit memory bitmap of a moderate row stride
// with clipping on, drawn on in the solid mode (each pixel simply takes the colour).
bool direct_target(BITMAP *bmp)
{
    if (!bmp || !is_memory_bitmap(bmp) || bitmap_color_depth(bmp) != 8 || !bmp->clip ||
        _drawing_mode != DRAW_MODE_SOLID)
        return false;
    const std::ptrdiff_t stride = row_stride(bmp);
    return stride > -STRIDE_LIMIT && stride < STRIDE_LIMIT;
}

// Whether the point lies within the coordinate range of the direct path.
bool coord_ok(int v) { return v > -COORD_LIMIT && v < COORD_LIMIT; }

// Whether the rectangle [left, right] x [top, bottom] lies wholly inside the clip rectangle.
bool inside_clip(const BITMAP *bmp, int left, int top, int right, int bottom)
{
    return left >= bmp->cl && top >= bmp->ct && right < bmp->cr && bottom < bmp->cb;
}

// Whether the rectangle [left, right] x [top, bottom] misses the clip rectangle entirely.
bool outside_clip(const BITMAP *bmp, int left, int top, int right, int bottom)
{
    return left >= bmp->cr || top >= bmp->cb || right < bmp->cl || bottom < bmp->ct;
}

// ceil(2^MOVE_SHIFT / 2A), the fixed-point reciprocal by which a line of major difference
// A (1..MAX_LINE_MAJOR) counts its moves; the common lengths come from a table made at
// compile time, so that a short line costs no division.
constexpr int LINE_RECIPROCALS = 1024;
constexpr uint64_t line_reciprocal_of(int major)
{
    return ((uint64_t{1} << MOVE_SHIFT) + 2 * uint64_t(major) - 1) / (2 * uint64_t(major));
}
constexpr auto line_reciprocals = [] {
    std::array<uint64_t, LINE_RECIPROCALS + 1> table{};
    for (int major = 1; major <= LINE_RECIPROCALS; major++)
        table[major] = line_reciprocal_of(major);
    return table;
}();
uint64_t line_reciprocal(int major)
{
    return major <= LINE_RECIPROCALS ? line_reciprocals[major] : line_reciprocal_of(major);
}

// The pixels Allegro's circle sets for one radius, as offsets from the centre in row order
// (top row first): `dx`/`dy` for drawing with the columns clipped, `row_start[i]` the first
// entry of row i (dy = i - radius; one more entry closes the last row), and `offsets`
// (dy * stride + dx) for the row stride `stride` they were last worked out for.
struct circle_record {
    bool made = false;
    std::vector<int16_t> dx, dy;
    std::vector<uint32_t> row_start;
    std::vector<int32_t> offsets;
    std::ptrdiff_t stride = -1;
};

circle_record circle_records[MAX_RECORDED_RADIUS + 1];

// Gives the record of `radius` with its offsets for `stride`, recording it first when this
// is the radius's first use: Allegro draws the circle once on a cleared scratch bitmap a
// pixel larger than it on each side, and every pixel it set is kept. Null when the scratch
// bitmap cannot be made.
const circle_record *circle_pixels(int radius, std::ptrdiff_t stride)
{
    circle_record &rec = circle_records[radius];
    if (!rec.made) {
        const int side = 2 * radius + 3;
        BITMAP *scratch = create_bitmap_ex(8, side, side);
        if (!scratch)
            return nullptr;
        clear_to_color(scratch, 0);
        circle(scratch, radius + 1, radius + 1, radius, 1);
        rec.dx.clear();
        rec.dy.clear();
        rec.row_start.assign(2 * radius + 2, 0);
        for (int y = 0; y < side; y++) {
            const int dy = y - (radius + 1);
            if (dy >= -radius && dy <= radius)
                rec.row_start[dy + radius] = static_cast<uint32_t>(rec.dx.size());
            for (int x = 0; x < side; x++)
                if (scratch->line[y][x]) {
                    rec.dx.push_back(static_cast<int16_t>(x - (radius + 1)));
                    rec.dy.push_back(static_cast<int16_t>(dy));
                }
        }
        rec.row_start[2 * radius + 1] = static_cast<uint32_t>(rec.dx.size());
        destroy_bitmap(scratch);
        rec.made = true;
    }
    if (rec.stride != stride) {
        rec.offsets.resize(rec.dx.size());
        for (std::size_t i = 0; i < rec.dx.size(); i++)
            rec.offsets[i] = static_cast<int32_t>(rec.dy[i] * stride + rec.dx[i]);
        rec.stride = stride;
    }
    return &rec;
}

// The steps k of a line (0..last) whose coordinate along one axis, start + step * m(k),
// lies in [lo, hi], where m(k) is the number of moves along that axis made before step k:
// k itself for the axis the line walks along (`walked`), or floor((2Bk + A) / (2A)) for
// the other, with A the line's major and B its minor difference. m(k) never decreases, so
// the steps form one range [first, end) (empty when first >= end).
struct step_range {
    int64_t first, end;
};
step_range steps_within(int start, int step, int lo, int hi, bool walked, int64_t A, int64_t B,
                        int64_t last)
{
    // The moves m allowed: start + step * m in [lo, hi].
    const int64_t m_lo = step > 0 ? int64_t{lo} - start : int64_t{start} - hi;
    const int64_t m_hi = step > 0 ? int64_t{hi} - start : int64_t{start} - lo;
    if (m_hi < 0 || m_lo > m_hi)
        return {0, 0};
    int64_t first, end;
    if (walked) {
        first = m_lo;
        end = m_hi + 1;
    } else if (B == 0) {
        // m(k) = 0 for every step.
        if (m_lo > 0)
            return {0, 0};
        first = 0;
        end = last + 1;
    } else {
        // m(k) >= m_lo from k = ceil((2A m_lo - A) / 2B) on; m(k) <= m_hi up to
        // k = floor((2A m_hi + A - 1) / 2B).
        first = m_lo <= 0 ? 0 : (2 * A * m_lo - A + 2 * B - 1) / (2 * B);
        end = (2 * A * m_hi + A - 1) / (2 * B) + 1;
    }
    if (first < 0)
        first = 0;
    if (end > last + 1)
        end = last + 1;
    return {first, end};
}

}  // namespace

// Allegro's line from (x1, y1) to (x2, y2), drawn directly. Allegro walks from the first
// end point to the second along the axis of the larger difference A (x when both are
// equal), one pixel per step and both end points included, and moves one pixel along the
// other axis (difference B) whenever the error term, 2B - A at first and then 2B more per
// step and 2A less per move, is not negative; so before step k it has made
// floor((2Bk + A) / (2A)) moves. It leaves out the pixels outside the clip rectangle one
// by one; here the steps inside it, one unbroken range since both coordinates move
// monotonically, are worked out first and only they are walked.
void _vorn_gfx_line(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour)
{
    if (!direct_target(bmp) || !coord_ok(x1) || !coord_ok(y1) || !coord_ok(x2) ||
        !coord_ok(y2)) {
        line(bmp, x1, y1, x2, y2, colour);
        return;
    }
    const int left = x1 < x2 ? x1 : x2;
    const int right = x1 < x2 ? x2 : x1;
    const int top = y1 < y2 ? y1 : y2;
    const int bottom = y1 < y2 ? y2 : y1;
    if (outside_clip(bmp, left, top, right, bottom))
        return;

    const int adx = std::abs(x2 - x1);
    const int ady = std::abs(y2 - y1);
    const int sx = x2 < x1 ? -1 : 1;
    const int sy = y2 < y1 ? -1 : 1;
    const bool x_major = adx >= ady;
    const int major = x_major ? adx : ady;
    const int minor = x_major ? ady : adx;
    if (major > MAX_LINE_MAJOR) {
        line(bmp, x1, y1, x2, y2, colour);
        return;
    }
    const unsigned char c = static_cast<unsigned char>(colour);
    if (major == 0) {
        bmp->line[y1][x1] = c;  // a single point, inside (the bounding box test above)
        return;
    }

    // The steps to draw, [first, end).
    int64_t first = 0, end = int64_t{major} + 1;
    if (!inside_clip(bmp, left, top, right, bottom)) {
        const step_range xs = steps_within(x1, sx, bmp->cl, bmp->cr - 1, x_major, major, minor, major);
        const step_range ys = steps_within(y1, sy, bmp->ct, bmp->cb - 1, !x_major, major, minor, major);
        first = xs.first > ys.first ? xs.first : ys.first;
        end = xs.end < ys.end ? xs.end : ys.end;
        if (first >= end)
            return;
    }

    // The moves before step k, floor(n / 2A) with n = 2Bk + A, are read off a fixed-point
    // product instead of being counted: n * R with R = ceil(2^46 / 2A) (46 = MOVE_SHIFT)
    // goes up by 2B * R a step, and its top bits (>> 46) are exactly floor(n / 2A) while n
    // times the rounding excess of R (less than 2A) stays below 2^46, which holds for A up
    // to MAX_LINE_MAJOR (4A^3 + 2A^2 < 2^45; n * R stays below 2^61). So no step waits on
    // the error term of the step before, and a line of no simple slope costs no
    // mispredicted branches.
    const uint64_t reciprocal = line_reciprocal(major);
    uint64_t product = (2 * uint64_t(minor) * uint64_t(first) + uint64_t(major)) * reciprocal;
    const uint64_t product_step = 2 * uint64_t(minor) * reciprocal;
    const int64_t first_moves = static_cast<int64_t>(product >> MOVE_SHIFT);

    // Offsets from the first pixel drawn (step `first`).
    const int along = static_cast<int>(first), across = static_cast<int>(first_moves);
    const int x = x1 + sx * (x_major ? along : across);
    const int y = y1 + sy * (x_major ? across : along);
    const std::ptrdiff_t stride = row_stride(bmp);
    const std::ptrdiff_t major_step = x_major ? sx : sy * stride;
    const std::ptrdiff_t minor_step = x_major ? sy * stride : sx;
    unsigned char *const base = bmp->line[y] + x;
    std::ptrdiff_t along_at = -first_moves * minor_step;
#pragma GCC unroll 4
    for (int64_t k = first; k < end; k++) {
        const std::ptrdiff_t moves = static_cast<std::ptrdiff_t>(product >> MOVE_SHIFT);
        base[along_at + moves * minor_step] = c;
        product += product_step;
        along_at += major_step;
    }
}

// Allegro's circle outline of `radius` about (x, y), drawn directly from the pixels
// recorded for that radius; a radius outside 0..127 goes to Allegro. Only the recorded
// rows inside the clip rectangle are visited, and their pixels are tested against its
// columns only when the circle reaches past them.
void _vorn_gfx_circle(BITMAP *bmp, int x, int y, int radius, int colour)
{
    if (!direct_target(bmp) || radius < 0 || radius > MAX_RECORDED_RADIUS || !coord_ok(x) ||
        !coord_ok(y)) {
        circle(bmp, x, y, radius, colour);
        return;
    }
    const int left = x - radius, right = x + radius;
    const int top = y - radius, bottom = y + radius;
    if (outside_clip(bmp, left, top, right, bottom))
        return;
    const std::ptrdiff_t stride = row_stride(bmp);
    const circle_record *rec = circle_pixels(radius, stride);
    if (!rec) {
        circle(bmp, x, y, radius, colour);
        return;
    }
    const unsigned char c = static_cast<unsigned char>(colour);

    const int first_row = top > bmp->ct ? top : bmp->ct;
    const int last_row = bottom < bmp->cb - 1 ? bottom : bmp->cb - 1;
    const uint32_t from = rec->row_start[first_row - top];
    const uint32_t to = rec->row_start[last_row - top + 1];

    if (left >= bmp->cl && right < bmp->cr) {
        // Offsets from the centre, taken from the first row drawn (the centre itself may
        // lie above or below the bitmap). The record is read through a plain pointer: a
        // byte store may alias a vector's own fields, which the compiler would then reload
        // at every pixel.
        unsigned char *const row = bmp->line[first_row] + x;
        const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(first_row - y) * stride;
        const int32_t *const offsets = rec->offsets.data();
#pragma GCC unroll 8
        for (uint32_t i = from; i < to; i++)
            row[offsets[i] - shift] = c;
        return;
    }
    const int16_t *const dx = rec->dx.data();
    const int16_t *const dy = rec->dy.data();
    unsigned char *const *const lines = bmp->line;
    const int cl = bmp->cl, cr = bmp->cr;
    for (uint32_t i = from; i < to; i++) {
        const int px = x + dx[i];
        if (px >= cl && px < cr)
            lines[y + dy[i]][px] = c;
    }
}
