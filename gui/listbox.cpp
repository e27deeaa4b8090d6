// A list box's items and its scrolling.
#include "gui/gui_state.h"
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Appends an owned copy of the text, exactly as long as the text.
void vorn_gui_listbox_add(int window, int listbox, const char *text) {
    gui_listbox &lb = gui_windows[window].listboxes[listbox];
    if (!text) text = "";
    std::size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(n));
    void *items = std::realloc(lb.items, sizeof(char *) * static_cast<std::size_t>(lb.item_count + 1));
    if (!copy || !items) {
        vorn_fatal("vorn_gui_listbox_add(): Out of memory when allocating items\n");
    }
    std::memcpy(copy, text, n);
    lb.items = static_cast<char **>(items);
    lb.items[lb.item_count++] = copy;
}

// Frees every item and the item array; the list shows from the top again.
void vorn_gui_listbox_clear(int window, int listbox) {
    gui_listbox &lb = gui_windows[window].listboxes[listbox];
    for (int i = 0; i < lb.item_count; ++i) std::free(lb.items[i]);
    std::free(lb.items);
    lb.items = nullptr;
    lb.item_count = 0;
    lb.first_visible = 0;
}

namespace {

// The list box that the button whose callback runs scrolls.
gui_listbox &clicked_listbox() {
    gui_window &win = gui_windows[gui_clicked_window];
    return win.listboxes[win.buttons[gui_clicked_button].listbox];
}

}  // namespace

// One line up, not above the first item.
int vorn_gui_listbox_up() {
    gui_listbox &lb = clicked_listbox();
    if (lb.first_visible > 0) --lb.first_visible;
    return 1;
}

// One line down, until only the last item shows.
int vorn_gui_listbox_down() {
    gui_listbox &lb = clicked_listbox();
    if (lb.first_visible < lb.item_count - 1) ++lb.first_visible;
    return 1;
}
