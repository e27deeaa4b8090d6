// The 3x3 filter that smooths the frame buffer in place before every frame's modifier.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include <cmath>
#include <cstdint>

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

// Filters rows 1..h-2, columns 1..w-2, top to bottom and left to right, writing each
// result at once: the neighbours above and to the left are already this frame's values.
// The sum is kept in 64 bits, wide enough for nine products of any int weight and a byte.
void _vorn_gfx_filter(BITMAP *bmp) {
    if (!bmp || bmp->w < 3 || bmp->h < 3) return;
    const float reciprocal = gfx_filter_reciprocal;
    // Weights by row offset (q) and column offset (p), both 0..2 for -1..+1.
    int64_t w[3][3];
    for (int q = 0; q < 3; ++q)
        for (int p = 0; p < 3; ++p) w[q][p] = gfx_filter_kernel[p][q];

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
