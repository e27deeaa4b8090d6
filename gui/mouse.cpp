// The mouse, once per pass: releasing, dragging a window by its title bar, and pressing
// buttons, whose callbacks run from here. Only the left button counts. Hit tests are
// strict: a point on the left or top edge of a window or button is outside it.
#include "gui/gui_state.h"

#include <allegro.h>

namespace {

// Left button up: the drag ends, the latch is armed again, and every push and auto-repeat
// button that is down comes up.
void release_all() {
    gui_drag_window = -1;
    gui_press_latch = -1;
    for (int i = 0; i < gui_window_count; ++i) {
        gui_window &win = gui_windows[i];
        for (int b = 0; b < win.button_count; ++b) {
            if (win.buttons[b].kind == GUI_TOGGLE || !win.buttons[b].state) continue;
            win.buttons[b].state = 0;
            win.dirty = -1;
        }
    }
}

// Presses button `b` of window `w` by its kind; the callback (if any) runs last. Auto-repeat
// buttons fire at every call while held; push and toggle buttons only while the latch is
// armed, and they spend it. The records are named by index throughout, since a callback
// may change the GUI (the "R" button refills the playlist).
void press(int w, int b) {
    gui_button &button = gui_windows[w].buttons[b];
    if (button.kind != GUI_AUTO_REPEAT) {
        if (!gui_press_latch) return;
        gui_press_latch = 0;
    }
    gui_clicked_window = w;
    gui_clicked_button = b;
    if (button.kind == GUI_TOGGLE)
        button.state = button.state == 0 ? 1 : 0;
    else
        button.state = -1;
    int (*callback)() = button.callback;
    if (callback) callback();
}

// A press at (mx, my) inside window `w`: on its title bar (or the frame above it) the drag
// begins and the window comes on top; lower down, every button under the pointer is
// pressed, and the window is redrawn after each of them, fired or not.
void press_in_window(int w, int mx, int my) {
    const gui_window &win = gui_windows[w];
    if (my < win.y + gui_title_height + gui_border) {
        gui_drag_window = w;
        gui_grab_x = mx - win.x;
        gui_grab_y = my - win.y;
        gui_top_window = w;
        return;
    }
    const int cx = mx - win.x - gui_border, cy = my - win.y - gui_border - gui_title_height;
    for (int b = 0; b < gui_windows[w].button_count; ++b) {
        const gui_button &button = gui_windows[w].buttons[b];
        if (!(button.x < cx && cx < button.x + button.w && button.y < cy && cy < button.y + button.h))
            continue;
        press(w, b);
        gui_windows[w].dirty = -1;
    }
}

// True when (mx, my) lies in a window's mouse area: strictly inside its left and top
// edges, and reaching right only to x + w and down to the client area's last row. A window
// that is not drawn takes no press.
bool hits(const gui_window &win, int mx, int my) {
    if (!win.mouse_input || !win.visible) return false;
    return win.x < mx && mx < win.x + win.w && win.y < my &&
           my < win.y + win.h + gui_title_height + gui_border;
}

}  // namespace

// Reads the pointer once; then: button up, releases; button down while dragging, moves the
// dragged window with the pointer; otherwise every window under the pointer is handled, in
// index order, so where windows overlap a press acts in each of them.
void vorn_gui_mouse() {
    if (mouse_needs_poll()) poll_mouse();
    const int mx = mouse_x, my = mouse_y, buttons = mouse_b;
    if (!(buttons & 1)) {
        release_all();
        return;
    }
    if (gui_drag_window >= 0) {
        gui_windows[gui_drag_window].x = mx - gui_grab_x;
        gui_windows[gui_drag_window].y = my - gui_grab_y;
        return;
    }
    for (int w = 0; w < gui_window_count; ++w)
        if (hits(gui_windows[w], mx, my)) press_in_window(w, mx, my);
}
