// The areas of the screen that changed since the frame last shown: a short list of
// rectangles, merged where they meet, and the part of a window's bitmap that a redraw
// changed.
#include "gui/gui_state.h"

#include <algorithm>
#include <allegro.h>
#include <cstring>

namespace {

// Room of the list; one more rectangle than this folds the whole list into one.
constexpr int most_rects = 16;

gui_rect rects[most_rects];
int rect_count = 0;

// True when two rectangles overlap or touch along an edge (then one copy of their union
// costs little more than two copies).
bool meet(const gui_rect &a, const gui_rect &b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// The smallest rectangle holding both.
gui_rect join(const gui_rect &a, const gui_rect &b) {
    const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
    const int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
    return gui_rect{x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

void _vorn_gui_damage_clear() { rect_count = 0; }

// Clips the rectangle to the screen, then folds into it every listed rectangle that it
// meets (again after each growth), and lists the result; a full list folds into one.
void _vorn_gui_damage_add(int x, int y, int w, int h) {
    const int x1 = std::max(x, 0), y1 = std::max(y, 0);
    const int x2 = std::min(x + w, gui_width), y2 = std::min(y + h, gui_height);
    if (x2 <= x1 || y2 <= y1) return;
    gui_rect r{x1, y1, x2 - x1, y2 - y1};
    for (int i = 0; i < rect_count;) {
        if (meet(r, rects[i])) {
            r = join(r, rects[i]);
            rects[i] = rects[--rect_count];
            i = 0;
        } else {
            ++i;
        }
    }
    if (rect_count == most_rects) {
        for (int i = 0; i < rect_count; ++i) r = join(r, rects[i]);
        rect_count = 0;
    }
    rects[rect_count++] = r;
}

int _vorn_gui_damage_count() { return rect_count; }

const gui_rect *_vorn_gui_damage_rects() { return rects; }

// Compares the two bitmaps row by row over the size of `after`; the rows that differ give
// the top and bottom, their first and last differing bytes the left and right.
gui_rect _vorn_gui_changed_area(BITMAP *before, BITMAP *after) {
    const int w = after->w, h = after->h;
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const unsigned char *a = before->line[y], *b = after->line[y];
        if (std::memcmp(a, b, static_cast<std::size_t>(w)) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int l = 0;
        while (a[l] == b[l]) ++l;
        int r = w - 1;
        while (a[r] == b[r]) --r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (top < 0) return gui_rect{0, 0, 0, 0};
    return gui_rect{left, top, right - left + 1, bottom - top + 1};
}
