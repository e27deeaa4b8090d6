// Drawing labels, buttons and list boxes into a window's bitmap, at the client origin
// (bx, by). Rectangles include both corners; texts are drawn as texts with a transparent
// background, never used as formats.
#include "gui/gui_state.h"

#include <allegro.h>
#include <cstring>

// A label: its box in the background, or filled in the highlight and outlined when framed,
// and its text 2 pixels in (not clipped to the box).
void _vorn_gui_draw_label(BITMAP *bmp, int bx, int by, const gui_label &l) {
    const int x1 = bx + l.x, y1 = by + l.y, x2 = bx + l.x + l.w, y2 = by + l.y + l.h;
    rectfill(bmp, x1, y1, x2, y2, GUI_BACKGROUND);
    if (l.framed) {
        rectfill(bmp, x1, y1, x2, y2, GUI_HIGHLIGHT);
        rect(bmp, x1, y1, x2, y2, GUI_SHADOW);
    }
    textout_ex(bmp, font, l.text, x1 + 2, y1 + 2, GUI_SHADOW, -1);
}

// A button: outlined, lit at its top and left inner edges when up and dark there when
// down, its text centred on its own width.
void _vorn_gui_draw_button(BITMAP *bmp, int bx, int by, const gui_button &b) {
    const int x = bx + b.x, y = by + b.y;
    rectfill(bmp, x, y, x + b.w, y + b.h, GUI_BACKGROUND);
    rect(bmp, x, y, x + b.w, y + b.h, GUI_SHADOW);
    const int inner = b.state ? GUI_HIGHLIGHT : GUI_SHADOW;
    const int lit = b.state ? GUI_SHADOW : GUI_HIGHLIGHT;
    rect(bmp, x + 1, y + 1, x + b.w - 1, y + b.h - 1, inner);
    line(bmp, x + 1, y + 1, x + 1, y + b.h - 1, lit);
    line(bmp, x + 1, y + 1, x + b.w - 1, y + 1, lit);
    const int L = text_length(font, b.text), E = text_height(font);
    textout_ex(bmp, font, b.text, x + b.w / 2 - L / 2, y + b.h / 2 - E / 2, GUI_SHADOW, -1);
}

// The thumb's offset below the top of the scroll column's free part: (h - 20) x
// first_visible / item_count in floating point, truncated, and no lower than h - 31 so
// that the 11-pixel thumb stays above the down button.
int _vorn_gui_thumb_offset(int h, int first_visible, int item_count) {
    int t = static_cast<int>(static_cast<double>(h - 20) * first_visible / item_count);
    if (t > h - 31) t = h - 31;
    return t;
}

// A list box: the list area, the scroll column with its thumb, and the lines that fit from
// `first_visible` on. A line too wide for the box is cut, in the list box's own copy, to
// w/9 + 2 characters, and stays cut.
void _vorn_gui_draw_listbox(BITMAP *bmp, int bx, int by, gui_listbox &lb) {
    const int lx = bx + lb.x, ly = by + lb.y, r = lx + lb.w, b = ly + lb.h;
    rectfill(bmp, lx, ly, r - GUI_SCROLL_W, b, GUI_HIGHLIGHT);
    rect(bmp, lx, ly, r - GUI_SCROLL_W, b, GUI_SHADOW);
    rectfill(bmp, r - 10, ly + 10, r, b - 10, GUI_SHADOW);
    if (lb.item_count <= 0) {
        rectfill(bmp, r - 9, ly + 11, r - 1, b - 11, GUI_HIGHLIGHT);
    } else {
        const int t = _vorn_gui_thumb_offset(lb.h, lb.first_visible, lb.item_count);
        rectfill(bmp, r - 9, ly + 11 + t, r - 1, ly + 21 + t, GUI_HIGHLIGHT);
    }
    int end = lb.first_visible + lb.h / GUI_LINE_H;
    if (end > lb.item_count) end = lb.item_count;
    const std::size_t keep = static_cast<std::size_t>(lb.w / 9 + 2);
    for (int i = lb.first_visible, n = 0; i < end; ++i, ++n) {
        char *item = lb.items[i];
        if (text_length(font, item) > lb.w - 12 && std::strlen(item) > keep) item[keep] = '\0';
        textout_ex(bmp, font, item, lx + 2, ly + 2 + GUI_LINE_H * n, GUI_SHADOW, -1);
    }
}
