// What the rest of the player writes into the windows between passes: label texts, a
// button's state, the Visualisation window's picture and visibility, and the dirty flag
// that makes a change show. Handles that name nothing (the GUI not built) do nothing.
#include "gui/gui_state.h"

#include "core/numtext.h"

namespace {

// The window a handle names, or null.
gui_window *window_of(int window) {
    if (window < 0 || window >= gui_window_count) return nullptr;
    return &gui_windows[window];
}

}  // namespace

void vorn_gui_set_label(int window, int label, const char *text) {
    gui_window *w = window_of(window);
    if (!w || label < 0 || label >= w->label_count) return;
    vorn_copy_text(w->labels[label].text, sizeof w->labels[label].text, text);
    w->dirty = -1;
}

void vorn_gui_mark_dirty(int window) {
    if (gui_window *w = window_of(window)) w->dirty = -1;
}

void vorn_gui_set_button_state(int window, int button, int state) {
    gui_window *w = window_of(window);
    if (!w || button < 0 || button >= w->button_count) return;
    w->buttons[button].state = state;
    w->dirty = -1;
}

void vorn_gui_set_window_content(int window, BITMAP *content) {
    if (gui_window *w = window_of(window)) {
        w->content = content;
        w->dirty = -1;
    }
}

void vorn_gui_set_window_visible(int window, int visible) {
    if (gui_window *w = window_of(window)) {
        w->visible = visible ? -1 : 0;
        w->dirty = -1;
    }
}
