// Drawing one window: its bitmap again when it is dirty (background, content, frame,
// title bar, labels, buttons, list boxes), and its copy into the back buffer.
#include "gui/gui_state.h"

#include <allegro.h>

// The frame's four rings and the title bar, with the title, on a bitmap of W x H. The
// raised outer bevel, a ring in the title-bar colour, the sunken inner bevel; the title
// bar's last row covers the client area's first row. Rectangles include both corners.
void _vorn_gui_draw_frame(BITMAP *bmp, const char *title) {
    const int W = bmp->w, H = bmp->h, T = gui_title_height;
    rect(bmp, 0, 0, W - 1, H - 1, GUI_SHADOW);
    rect(bmp, 1, 1, W - 2, H - 2, GUI_SHADOW);
    line(bmp, 1, 1, W - 2, 1, GUI_HIGHLIGHT);
    line(bmp, 1, 1, 1, H - 2, GUI_HIGHLIGHT);
    rect(bmp, 2, 2, W - 3, H - 3, GUI_TITLEBAR);
    rect(bmp, 3, 3, W - 4, H - 4, GUI_SHADOW);
    line(bmp, W - 4, 3, W - 4, H - 4, GUI_HIGHLIGHT);
    line(bmp, W - 4, H - 4, 3, H - 4, GUI_HIGHLIGHT);

    rectfill(bmp, 4, 4, W - 5, T + 4, GUI_TITLEBAR);
    line(bmp, 4, T + 3, W - 5, T + 3, GUI_HIGHLIGHT);
    line(bmp, 4, T + 4, W - 5, T + 4, GUI_SHADOW);
    // The title with a drop shadow; texts have a transparent background (-1).
    textout_ex(bmp, font, title, 7, 7, GUI_SHADOW, -1);
    textout_ex(bmp, font, title, 6, 6, GUI_HIGHLIGHT, -1);
}

// Draws a window's bitmap again (background, content, frame, title bar, labels, buttons,
// list boxes) and clears its dirty flag.
void _vorn_gui_redraw_window(int window) {
    gui_window &win = gui_windows[window];
    BITMAP *bmp = win.bitmap;
    const int bx = gui_border, by = gui_border + gui_title_height;
    win.dirty = 0;
    clear_to_color(bmp, GUI_BACKGROUND);
    if (win.content) blit(win.content, bmp, 0, 0, bx, by, win.content->w, win.content->h);
    _vorn_gui_draw_frame(bmp, win.title);
    for (int i = 0; i < win.label_count; ++i) _vorn_gui_draw_label(bmp, bx, by, win.labels[i]);
    for (int i = 0; i < win.button_count; ++i) _vorn_gui_draw_button(bmp, bx, by, win.buttons[i]);
    for (int i = 0; i < win.listbox_count; ++i) _vorn_gui_draw_listbox(bmp, bx, by, win.listboxes[i]);
}

// Redraws a dirty window's bitmap, then copies the bitmap to the window's place in the
// back buffer (an unchanged window costs only that copy).
void vorn_gui_draw_window(int window) {
    gui_window &win = gui_windows[window];
    if (win.dirty) _vorn_gui_redraw_window(window);
    blit(win.bitmap, gui_back_buffer, 0, 0, win.x, win.y, win.bitmap->w, win.bitmap->h);
}
