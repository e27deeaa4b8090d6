// The GUI's four colours: their defaults, and the colour section of vorn.ini that
// [gui] `colours` names, which may change each of them.
#include "gui/gui_state.h"

#include "core/numtext.h"
#include "vis/vis.h"

#include <allegro.h>

namespace {

// One GUI colour: its palette entry, its key in the colour section and its default
// (6-bit components).
struct gui_colour {
    int entry;
    const char *key;
    unsigned char r, g, b;
};

const gui_colour gui_colours[] = {
    {GUI_TITLEBAR, "titlebar", 63, 0, 0},
    {GUI_SHADOW, "shadow", 0, 0, 0},
    {GUI_HIGHLIGHT, "highlight", 63, 63, 63},
    {GUI_BACKGROUND, "background", 32, 32, 32},
};

// An 8-bit colour component from its text, as a 6-bit palette component: decimal (no
// leading digits reads 0), kept within 0..255 so that no value can reach past the 6-bit
// range, then divided by 4.
unsigned char component(const char *text) {
    int v = vorn_number_text(text);
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return static_cast<unsigned char>(v / 4);
}

}  // namespace

// Sets the defaults, then reads "red green blue" for each key of the colour section; a
// missing key, or one with fewer than three numbers, keeps its default.
void _vorn_gui_read_colours() {
    for (const gui_colour &c : gui_colours) {
        vorn_palette[c.entry].r = c.r;
        vorn_palette[c.entry].g = c.g;
        vorn_palette[c.entry].b = c.b;
    }
    // get_config_argv's tokens live in a buffer the next configuration call reuses, so the
    // section's name is copied first.
    char section[256];
    vorn_copy_text(section, sizeof section, get_config_string("[gui]", "colours", "gui_c_default"));
    for (const gui_colour &c : gui_colours) {
        int argc = 0;
        char **argv = get_config_argv(section, c.key, &argc);
        if (!argv || argc < 3) continue;
        vorn_palette[c.entry].r = component(argv[0]);
        vorn_palette[c.entry].g = component(argv[1]);
        vorn_palette[c.entry].b = component(argv[2]);
    }
}
