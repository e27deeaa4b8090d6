// Setting the GUI up: the mouse, the screen mode, the back buffer and the pointer, the
// GUI's colours and the toolkit state.
#include "gui/gui_state.h"

#include "core/fatal.h"
#include "platform/sound/bgman.h"
#include "platform/system/wake.h"
#include "vis/vis.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

// Everything after the screen mode, in the order the player has always done it. Tests on
// memory bitmaps call this without a screen.
bool _vorn_gui_start() {
    gui_back_buffer = create_bitmap_ex(8, gui_width, gui_height);
    gui_pointer = create_bitmap_ex(8, 11, 19);
    if (!gui_back_buffer || !gui_pointer) return false;
    _vorn_gui_read_colours();
    set_palette(vorn_palette);
    gui_window_count = 0;
    gui_drag_window = -1;
    gui_title_height = text_height(font) + 4;
    gui_border = 4;
    _vorn_gui_draw_pointer_image();
    return true;
}

namespace {

// The largest side of a GUI screen where the X screen's own size cannot be known, in
// pixels. Every side is also bounded by X itself (16-bit sides), and a side of 0 makes the
// X server refuse the window and end the program inside the library.
constexpr int largest_side = 8192;

// Why a gui_width x gui_height screen cannot be had, or null when it may be tried: a side
// below 1, or larger than the X screen (a window larger than the screen is never seen whole,
// and its bitmaps alone may take gigabytes), or above largest_side where the X screen's size
// is not known. `why` holds the text.
const char *size_refused(char *why, std::size_t room) {
    int screen_w = 0, screen_h = 0;
    if (get_desktop_resolution(&screen_w, &screen_h) == 0 && screen_w > 0 && screen_h > 0) {
        if (gui_width >= 1 && gui_height >= 1 && gui_width <= screen_w && gui_height <= screen_h) return nullptr;
        std::snprintf(why, room, "[gui] width and height must be 1 to the X screen's %dx%d", screen_w, screen_h);
        return why;
    }
    if (gui_width >= 1 && gui_height >= 1 && gui_width <= largest_side && gui_height <= largest_side) return nullptr;
    std::snprintf(why, room, "[gui] width and height must be 1 to %d", largest_side);
    return why;
}

}  // namespace

// Installs the mouse (without one the pointer stays at the top-left corner and nothing is
// clicked), sets the screen and starts the toolkit. A size that is refused, a screen that
// cannot be had, or bitmaps that cannot be made end the program: the GUI cannot run without
// them.
void vorn_gui_init() {
    install_mouse();
    gui_width = get_config_int("[gui]", "width", GUI_DEFAULT_WIDTH);
    gui_height = get_config_int("[gui]", "height", GUI_DEFAULT_HEIGHT);
    char why[128];
    const char *refused = size_refused(why, sizeof why);
    if (refused || bgman::set_gfx_mode(GFX_AUTODETECT, gui_width, gui_height, 0, 0) != 0) {
        vorn_fatal("Unable to set the GUI's %dx%d graphics mode: %s\n", gui_width, gui_height,
                   refused ? refused : allegro_error);
    }
    clear_to_color(screen, 0);
    if (vorn_gui_pacing) wake::add_source(_vorn_gui_next_frame);
    if (!_vorn_gui_start()) {
        bgman::set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        vorn_fatal("vorn_gui_init(): Out of memory when allocating the GUI's bitmaps\n");
    }
}
