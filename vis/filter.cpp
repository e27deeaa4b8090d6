// The 3x3 filter that smooths the frame buffer in place before every frame's modifier.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// Largest sum of absolute weights for which the sums are looked up in a table (the table
// then has at most 255 x 256 + 1 entries).
constexpr int64_t table_weight_limit = 256;

// The pixel value of every sum a kernel can give, from its smallest sum on; rebuilt only
// when the kernel or the reciprocal changes.
struct value_table {
    int w[3][3] = {};
    float reciprocal = 0;
    bool valid = false;
    int64_t first_sum = 0;
    std::vector<unsigned char> values;
};
value_table table;

// Makes `table` hold the values for the kernel `w` (by row, then column) and `reciprocal`.
void prepare_table(const int64_t (&w)[3][3], float reciprocal) {
    bool same = table.valid && std::memcmp(&table.reciprocal, &reciprocal, sizeof reciprocal) == 0;
    for (int q = 0; q < 3 && same; ++q)
        for (int p = 0; p < 3 && same; ++p) same = table.w[q][p] == w[q][p];
    if (same) return;

    int64_t lowest = 0, highest = 0;
    for (const auto &row : w)
        for (int64_t weight : row) (weight < 0 ? lowest : highest) += 255 * weight;
    table.values.resize(static_cast<std::size_t>(highest - lowest + 1));
    for (std::size_t i = 0; i < table.values.size(); ++i)
        table.values[i] = static_cast<unsigned char>(
            _vorn_gfx_filter_value(lowest + static_cast<int64_t>(i), reciprocal));
    table.first_sum = lowest;
    for (int q = 0; q < 3; ++q)
        for (int p = 0; p < 3; ++p) table.w[q][p] = static_cast<int>(w[q][p]);
    table.reciprocal = reciprocal;
    table.valid = true;
}

// The filter for kernels of moderate weights. Each row is done in two passes: first the
// eight terms that do not depend on this row's new values (they pipeline freely), then,
// left to right, the term of the already filtered left neighbour and a table lookup.
void filter_by_table(BITMAP *bmp, const int64_t (&w64)[3][3], float reciprocal) {
    prepare_table(w64, reciprocal);
    int w[3][3];
    for (int q = 0; q < 3; ++q)
        for (int p = 0; p < 3; ++p) w[q][p] = static_cast<int>(w64[q][p]);
    const int width = bmp->w, height = bmp->h;
    const unsigned char *values = table.values.data() - table.first_sum;
    std::vector<int> partial(static_cast<std::size_t>(width));

    for (int y = 1; y < height - 1; ++y) {
        const unsigned char *above = bmp->line[y - 1];
        unsigned char *row = bmp->line[y];
        const unsigned char *below = bmp->line[y + 1];
        for (int x = 1; x < width - 1; ++x)
            partial[x] = above[x - 1] * w[0][0] + above[x] * w[0][1] + above[x + 1] * w[0][2] +
                         row[x] * w[1][1] + row[x + 1] * w[1][2] + below[x - 1] * w[2][0] +
                         below[x] * w[2][1] + below[x + 1] * w[2][2];
        int left = row[0];
        const int w_left = w[1][0];
        if (w_left == 1) {  // the usual blur: no multiply in the chain
            for (int x = 1; x < width - 1; ++x) {
                left = values[partial[x] + left];
                row[x] = static_cast<unsigned char>(left);
            }
        } else {
            for (int x = 1; x < width - 1; ++x) {
                left = values[partial[x] + left * w_left];
                row[x] = static_cast<unsigned char>(left);
            }
        }
    }
}

// The filter for any kernel: 64-bit sums, each converted on its own.
void filter_direct(BITMAP *bmp, const int64_t (&w)[3][3], float reciprocal) {
    const int width = bmp->w, height = bmp->h;
    for (int y = 1; y < height - 1; ++y) {
        unsigned char *above = bmp->line[y - 1];
        unsigned char *row = bmp->line[y];
        const unsigned char *below = bmp->line[y + 1];
        for (int x = 1; x < width - 1; ++x) {
            int64_t sum = above[x - 1] * w[0][0] + above[x] * w[0][1] + above[x + 1] * w[0][2] +
                          row[x - 1] * w[1][0] + row[x] * w[1][1] + row[x + 1] * w[1][2] +
                          below[x - 1] * w[2][0] + below[x] * w[2][1] + below[x + 1] * w[2][2];
            row[x] = static_cast<unsigned char>(_vorn_gfx_filter_value(sum, reciprocal));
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
    if (total <= table_weight_limit)
        filter_by_table(bmp, w, reciprocal);
    else
        filter_direct(bmp, w, reciprocal);
}
