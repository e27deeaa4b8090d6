// The 3x3 filter that smooths the frame buffer in place before every frame's modifier.
//
// Every result depends on the already filtered pixel to its left, so a row is one long
// chain of dependent steps, and a row also needs the finished row above it. The filter
// therefore runs the rows as a staggered front: each row is cut into segments of
// `segment` columns, and at one step row r works on its segment s while row r - 1 works on
// segment s + 2 (segment s needs the row above finished one column past its own end). The
// segments of one step never read what another of them writes, so their eight terms that
// do not involve the left neighbour are summed in loops the compiler vectorises, and their
// left-to-right chains run interleaved, which lets the processor overlap them.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

// Turns a weighted sum into a pixel value. The product is taken in double, so that any
// kernel and divisor the settings can hold give a defined result: a product that is not
// finite (a divisor of 0) or does not fit a 32-bit int gives 0, anything else is truncated
// toward zero and kept within 0..251.
int _vorn_gfx_filter_value(int64_t sum, float reciprocal) {
    double product = static_cast<double>(sum) * static_cast<double>(reciprocal);
    if (!std::isfinite(product)) return 0;
    if (product <= -2147483649.0 || product >= 2147483648.0) return 0;
    int value = static_cast<int>(product);
    if (value > VORN_GFX_TOP_COLOUR) return VORN_GFX_TOP_COLOUR;
    if (value < 0) return 0;
    return value;
}

namespace {

// Columns per segment of the staggered front, and the most segments run interleaved.
constexpr int segment = 16;
constexpr int max_lanes = 20;

// Largest sum of absolute weights for which the sums are looked up in a table: every sum
// then lies in a span of at most 255 x 256 + 1 values, so it is known from its value
// modulo 2^16 and the 16-bit sums below are exact.
constexpr int64_t table_weight_limit = 256;

// The pixel value of every sum a kernel can give, indexed by the sum minus the smallest
// sum, modulo 2^16 (so any 16-bit index is inside the table); rebuilt only when the kernel
// or the reciprocal changes.
struct value_table {
    int64_t w[3][3] = {};
    float reciprocal = 0;
    bool valid = false;
    int64_t first_sum = 0;
    unsigned char values[65536] = {};
};
value_table table;

// Makes `table` hold the values for the kernel `w` (by row, then column) and `reciprocal`.
void prepare_table(const int64_t (&w)[3][3], float reciprocal) {
    if (table.valid && std::memcmp(&table.reciprocal, &reciprocal, sizeof reciprocal) == 0 &&
        std::memcmp(table.w, w, sizeof w) == 0)
        return;
    int64_t lowest = 0, highest = 0;
    for (const auto &row : w)
        for (int64_t weight : row) (weight < 0 ? lowest : highest) += 255 * weight;
    for (int64_t i = 0; i <= highest - lowest; ++i)
        table.values[i] = static_cast<unsigned char>(_vorn_gfx_filter_value(lowest + i, reciprocal));
    table.first_sum = lowest;
    std::memcpy(table.w, w, sizeof w);
    table.reciprocal = reciprocal;
    table.valid = true;
}

// The weights of a kernel in sums of type `Sum`: `w` by row offset, then column offset;
// `spread` the same, each repeated across a segment (so that the vectorised sums load them
// whole instead of filling a register with each at every segment); `bias` a constant added
// to every sum, spread alike; `ones` whether every weight is 1 (the shipped blur), which
// needs no multiplies at all.
template <class Sum> struct kernel_sums {
    Sum w[3][3];
    Sum spread[3][3][segment];
    Sum bias[segment];
    bool ones;

    // Sets the weights from `weights` (by row, then column) and the bias.
    void set(const int64_t (&weights)[3][3], Sum add) {
        for (int q = 0; q < 3; ++q)
            for (int p = 0; p < 3; ++p) {
                w[q][p] = static_cast<Sum>(weights[q][p]);
                std::fill(spread[q][p], spread[q][p] + segment, w[q][p]);
            }
        std::fill(bias, bias + segment, add);
        ones = true;
        for (const auto &row : w)
            for (Sum weight : row) ones = ones && weight == 1;
    }
};

// Sums of kernels of moderate weights, modulo 2^16 and less the smallest possible sum:
// the index of the sum in `table`. `unit_left` says the left weight is 1 (the usual blur),
// which keeps the multiply out of the chain.
template <bool unit_left> struct table_values : kernel_sums<uint16_t> {
    const unsigned char *values;
    std::size_t operator()(uint16_t partial, std::size_t left) const {
        // A left weight of 1 adds at most 255 to a partial sum, and only partial sums that
        // leave that room occur (the smallest sum takes nothing from the left term), so
        // partial + left is the table index as it stands, no 16-bit reduction needed.
        if constexpr (unit_left) return values[std::size_t{partial} + left];
        return values[static_cast<uint16_t>(partial + left * w[1][0])];
    }
};

// Exact sums of any kernel in `Sum` (32 bits where no sum can leave that range, else 64),
// each converted on its own.
template <class Sum> struct computed_values : kernel_sums<Sum> {
    float reciprocal;
    std::size_t operator()(Sum partial, std::size_t left) const {
        Sum sum = partial + static_cast<Sum>(left) * this->w[1][0];
        return static_cast<std::size_t>(_vorn_gfx_filter_value(sum, reciprocal));
    }
};

// The eight terms of the columns x0 .. x0 + count - 1 that do not involve the left
// neighbour, plus the bias: the row above (already filtered), the pixel and its right
// neighbour, the row below. Kept inline so that a constant count gives a fixed loop.
template <class Sum>
[[gnu::always_inline]] inline void eight_terms(Sum *__restrict out, const unsigned char *above,
                                               const unsigned char *row,
                                               const unsigned char *below, int count,
                                               const kernel_sums<Sum> &k) {
    const auto &w = k.spread;
    if (k.ones) {
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<Sum>(k.bias[i] + above[i - 1] + above[i] + above[i + 1] + row[i] +
                                      row[i + 1] + below[i - 1] + below[i] + below[i + 1]);
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<Sum>(k.bias[i] + above[i - 1] * w[0][0][i] +
                                  above[i] * w[0][1][i] + above[i + 1] * w[0][2][i] +
                                  row[i] * w[1][1][i] + row[i + 1] * w[1][2][i] +
                                  below[i - 1] * w[2][0][i] + below[i] * w[2][1][i] +
                                  below[i + 1] * w[2][2][i]);
}

// One segment of the front in progress: its row, first column and length, the left
// neighbour of its first column, and its sums and results.
template <class Sum> struct lane {
    unsigned char *row;
    int x0, count;
    std::size_t left;
    Sum partial[segment];
    unsigned char out[segment];
};

// Runs the chains of the lanes K... side by side, each value kept in a register, so that
// the processor works on all of them at once.
template <class Sum, class Values, std::size_t... K>
void run_chains(lane<Sum> *lanes, const Values &values, std::index_sequence<K...>) {
    std::size_t left[] = {lanes[K].left...};
    for (int i = 0; i < segment; ++i)
        ((left[K] = values(lanes[K].partial[i], left[K]),
          lanes[K].out[i] = static_cast<unsigned char>(left[K])),
         ...);
}

// Lanes run side by side at most (enough to hide the latency of one step of a chain).
constexpr int chain_group = 10;

// Runs the chains of `n` lanes (1 to chain_group) side by side.
template <class Sum, class Values> void run_group(lane<Sum> *lanes, int n, const Values &values) {
    switch (n) {
    case 1: run_chains(lanes, values, std::make_index_sequence<1>()); break;
    case 2: run_chains(lanes, values, std::make_index_sequence<2>()); break;
    case 3: run_chains(lanes, values, std::make_index_sequence<3>()); break;
    case 4: run_chains(lanes, values, std::make_index_sequence<4>()); break;
    case 5: run_chains(lanes, values, std::make_index_sequence<5>()); break;
    case 6: run_chains(lanes, values, std::make_index_sequence<6>()); break;
    case 7: run_chains(lanes, values, std::make_index_sequence<7>()); break;
    case 8: run_chains(lanes, values, std::make_index_sequence<8>()); break;
    case 9: run_chains(lanes, values, std::make_index_sequence<9>()); break;
    default: run_chains(lanes, values, std::make_index_sequence<chain_group>()); break;
    }
}

// Filters `bmp` as a staggered front (see the top of this file), with the sums and the
// conversion of `values`.
template <class Sum, class Values> void run_front(BITMAP *bmp, const Values &values) {
    const int columns = bmp->w - 2, rows = bmp->h - 2;
    const int segments = (columns + segment - 1) / segment;
    lane<Sum> lanes[max_lanes];

    // At step m, row 1 + j works on its segment m - 2j.
    for (int m = 0; m < segments + 2 * (rows - 1); ++m) {
        int first = std::max(0, (m - segments + 2) / 2), last = std::min(rows - 1, m / 2);
        for (int chunk = first; chunk <= last; chunk += max_lanes) {
            const int n = std::min(max_lanes, last - chunk + 1);
            for (int k = 0; k < n; ++k) {
                lane<Sum> &l = lanes[k];
                const int y = 1 + chunk + k, s = m - 2 * (chunk + k);
                l.row = bmp->line[y];
                l.x0 = 1 + s * segment;
                l.count = std::min(segment, columns - s * segment);
                l.left = l.row[l.x0 - 1];
                const unsigned char *above = bmp->line[y - 1] + l.x0;
                const unsigned char *below = bmp->line[y + 1] + l.x0;
                unsigned char *row = l.row + l.x0;
                if (l.count == segment) {
                    eight_terms(l.partial, above, row, below, segment, values);
                } else if (columns >= segment) {
                    // The last, shorter segment: a whole segment's sums ending at the last
                    // column, of which the first ones (for finished columns) are dropped.
                    Sum window[segment];
                    const int back = segment - l.count;
                    eight_terms(window, above - back, row - back, below - back, segment, values);
                    std::copy(window + back, window + segment, l.partial);
                    std::fill(l.partial + l.count, l.partial + segment, Sum{});
                } else {
                    eight_terms(l.partial, above, row, below, l.count, values);
                    std::fill(l.partial + l.count, l.partial + segment, Sum{});
                }
            }
            // The lanes in groups of nearly equal size.
            const int groups = (n + chain_group - 1) / chain_group;
            for (int g = 0, k = 0; g < groups; ++g) {
                const int size = (n - k) / (groups - g);
                run_group(lanes + k, size, values);
                k += size;
            }
            for (int k = 0; k < n; ++k) {
                lane<Sum> &l = lanes[k];
                if (l.count == segment)
                    std::memcpy(l.row + l.x0, l.out, segment);
                else
                    std::memcpy(l.row + l.x0, l.out, l.count);
            }
        }
    }
}

}  // namespace

// Filters rows 1..h-2, columns 1..w-2, top to bottom and left to right, writing each
// result at once: the neighbours above and to the left are already this frame's values.
void _vorn_gfx_filter(BITMAP *bmp) {
    if (!bmp || bmp->w < 3 || bmp->h < 3) return;
    const float reciprocal = gfx_filter_reciprocal;
    // Weights by row offset (q) and column offset (p), both 0..2 for -1..+1.
    int64_t w[3][3];
    int64_t total = 0;
    for (int q = 0; q < 3; ++q)
        for (int p = 0; p < 3; ++p) {
            w[q][p] = gfx_filter_kernel[p][q];
            total += std::llabs(w[q][p]);
        }
    if (total <= table_weight_limit) {
        prepare_table(w, reciprocal);
        const auto bias = static_cast<uint16_t>(-table.first_sum);
        if (w[1][0] == 1) {
            table_values<true> v{};
            v.set(w, bias);
            v.values = table.values;
            run_front<uint16_t>(bmp, v);
        } else {
            table_values<false> v{};
            v.set(w, bias);
            v.values = table.values;
            run_front<uint16_t>(bmp, v);
        }
    } else if (total * 255 <= INT32_MAX) {
        computed_values<int32_t> v{};
        v.set(w, 0);
        v.reciprocal = reciprocal;
        run_front<int32_t>(bmp, v);
    } else {
        computed_values<int64_t> v{};
        v.set(w, 0);
        v.reciprocal = reciprocal;
        run_front<int64_t>(bmp, v);
    }
}
