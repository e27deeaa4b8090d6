// The toolkit's adders: windows, labels, buttons and list boxes. Each array grows by one
// element per addition and a record is only ever named by its index, so no pointer into
// an array is kept across an addition that may move it.
#include "gui/gui_state.h"

#include "core/fatal.h"
#include "core/numtext.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Grows `array` (of `count` elements) by one zeroed element; out of memory ends the
// program with the function's and the array's name, as every out-of-memory of the player.
template <typename T>
void grow(T *&array, int count, const char *function, const char *name) {
    void *p = std::realloc(array, sizeof(T) * static_cast<std::size_t>(count + 1));
    if (!p) {
        vorn_fatal("%s(): Out of memory when allocating %s\n", function, name);
    }
    array = static_cast<T *>(p);
    std::memset(&array[count], 0, sizeof(T));
}

// Marks window `window` dirty and appends a zeroed record to one of its arrays (`array`
// with its `count`); the new record's index.
template <typename T>
int add_record(int window, T *gui_window::*array, int gui_window::*count, const char *function,
               const char *name) {
    gui_window &win = gui_windows[window];
    win.dirty = -1;
    grow(win.*array, win.*count, function, name);
    return (win.*count)++;
}

}  // namespace

// Adds a window at (x, y) with a client area of w x h, its bitmap sized for the frame and
// title bar around it; it becomes the top window.
int vorn_gui_add_window(int x, int y, int w, int h, const char *title, int mouse_input) {
    grow(gui_windows, gui_window_count, "vorn_gui_add_window", "gui_windows");
    int index = gui_window_count++;
    gui_window &win = gui_windows[index];
    win = gui_window{x, y, w, h, {}, mouse_input, -1, -1, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr};
    vorn_copy_text(win.title, sizeof win.title, title);
    win.bitmap = create_bitmap_ex(8, w + 2 * gui_border, h + 2 * gui_border + gui_title_height);
    if (!win.bitmap) {
        vorn_fatal("vorn_gui_add_window(): Out of memory when allocating the window's bitmap\n");
    }
    gui_top_window = index;
    return index;
}

// Adds a label to a window.
int vorn_gui_add_label(int window, int x, int y, int w, int h, const char *text, int framed) {
    int index = add_record(window, &gui_window::labels, &gui_window::label_count, "vorn_gui_add_label",
                           "labels");
    gui_label &l = gui_windows[window].labels[index];
    l = gui_label{x, y, w, h, {}, framed};
    vorn_copy_text(l.text, sizeof l.text, text);
    return index;
}

// Adds a button to a window, up (state 0).
int vorn_gui_add_button(int window, int x, int y, int w, int h, const char *text, int kind,
                        int (*callback)()) {
    int index = add_record(window, &gui_window::buttons, &gui_window::button_count, "vorn_gui_add_button",
                           "buttons");
    gui_button &b = gui_windows[window].buttons[index];
    b = gui_button{x, y, w, h, {}, kind, callback, 0, 0};
    vorn_copy_text(b.text, sizeof b.text, text);
    return index;
}

// Adds an empty list box and its scroll buttons at the top and the bottom of its scroll
// column. The buttons are added after the list box's record is filled; the record is then
// named again by index, as adding them may have moved the window's arrays.
int vorn_gui_add_listbox(int window, int x, int y, int w, int h) {
    int index = add_record(window, &gui_window::listboxes, &gui_window::listbox_count, "vorn_gui_add_listbox",
                           "listboxes");
    gui_windows[window].listboxes[index] = gui_listbox{x, y, w, h, 0, nullptr, 0, 0, 0};
    int up = vorn_gui_add_button(window, x + w - GUI_SCROLL_W, y, GUI_SCROLL_W, GUI_SCROLL_W, "",
                                 GUI_AUTO_REPEAT, vorn_gui_listbox_up);
    int down = vorn_gui_add_button(window, x + w - GUI_SCROLL_W, y + h - GUI_SCROLL_W, GUI_SCROLL_W,
                                   GUI_SCROLL_W, "", GUI_AUTO_REPEAT, vorn_gui_listbox_down);
    gui_window &win = gui_windows[window];
    win.listboxes[index].up_button = up;
    win.listboxes[index].down_button = down;
    win.buttons[up].listbox = index;
    win.buttons[down].listbox = index;
    return index;
}
