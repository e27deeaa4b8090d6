// A stretch_blit that never reads outside its source. Allegro's stretch_blit clips only
// the destination and reads whatever source rectangle it is given.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include <cstdint>

namespace {

// Clips one axis of a stretch: the source span [s, s + sl) to [0, limit), moving and
// shrinking the destination span [d, d + dl) in proportion. Equal spans (the bands of the
// fisheye and sphere modifiers) move by exactly the same number of pixels. False when
// nothing is left.
bool clip_axis(int &s, int &sl, int &d, int &dl, int limit) {
    if (sl < 1 || dl < 1) return false;
    int64_t s0 = s, s1 = static_cast<int64_t>(s) + sl;
    int64_t c0 = s0 < 0 ? 0 : s0, c1 = s1 > limit ? limit : s1;
    if (c1 <= c0) return false;
    if (c0 == s0 && c1 == s1) return true;
    // Destination positions of the clipped source edges, scaled by dl / sl.
    int64_t d0 = d + (c0 - s0) * dl / sl;
    int64_t d1 = d + (c1 - s0) * dl / sl;
    if (d1 <= d0) return false;
    s = static_cast<int>(c0);
    sl = static_cast<int>(c1 - c0);
    d = static_cast<int>(d0);
    dl = static_cast<int>(d1 - d0);
    return true;
}

}  // namespace

// Clips the source rectangle to `src`, then hands the rest to Allegro's stretch_blit,
// which clips the destination itself.
void _vorn_gfx_stretch_blit(BITMAP *src, BITMAP *dst, int sx, int sy, int sw, int sh,
                            int dx, int dy, int dw, int dh) {
    if (!src || !dst) return;
    if (!clip_axis(sx, sw, dx, dw, src->w)) return;
    if (!clip_axis(sy, sh, dy, dh, src->h)) return;
    stretch_blit(src, dst, sx, sy, sw, sh, dx, dy, dw, dh);
}
