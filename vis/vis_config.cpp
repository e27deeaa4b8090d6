// Reading the visualisation's settings: which waveforms and modifiers may be chosen
// ([gfx_waveforms], [gfx_modifiers]) and the 3x3 filter kernel of the section that
// [graphics] `filter` names.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include "core/config.h"
#include "core/numtext.h"
#include "platform/system/dosfs.h"
#include "platform/console/textsafe.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Key names of [gfx_waveforms], in waveform index order.
const char *const waveform_keys[VORN_WAVEFORMS] = {
    "DOTS", "SOLID", "CIRCLE", "LASER", "DUALHORIZONTAL", "MULTICIRCLE",
    "MULTILASER", "CORNERS", "SPINLINES", "CONCENTRIC", "BLOBS"};

// Key names of [gfx_modifiers], in modifier index order.
const char *const modifier_keys[VORN_MODIFIERS] = {
    "ZOOMIN", "FISHEYE", "ZOOMUP", "SCROLLUPDOWN", "ZOOMDOWN", "SCROLLRIGHTLEFT",
    "DOUBLEFISHEYE", "SINZOOM", "INVSINZOOM", "ZOOMOUT", "SPHERE", "ROTATE_LEFT",
    "ROTATE_RIGHT", "ROTATE_LEFT_ZOOM", "ROTATE_RIGHT_ZOOM", "SPIRAL_LEFT",
    "SPIRAL_RIGHT", "SINCOS", "PEARLGLASS", "TRISTAR", "SPIKES", "WATERFALL",
    "WAVYZOOM", "RIPPLE", "WARP", "SUCKER"};

// The kernel used when the named filter section holds none of the keys "0", "1" and
// "2": every weight 1 and a divisor of 9, a plain box blur.
const int builtin_kernel_weight = 1;
const int builtin_divisor = 9;

// Reads one enable key: -1 when its value is "YES" in any letter case or the key is
// missing, 0 for any other value (an empty one included).
int read_enable_flag(const char *section, const char *key) {
    if (!vorn_config_has_key(section, key)) return -1;
    const char *value = get_config_string(section, key, "");
    return (value && dosfs::iequal(value, "YES")) ? -1 : 0;
}

}  // namespace

// Fills the enable arrays, the filter kernel, its divisor and the reciprocal the filter
// multiplies by, from the current configuration file (vorn.ini while the settings are read).
void vorn_gfx_read_config() {
    for (int i = 0; i < VORN_WAVEFORMS; ++i)
        gfx_waveform_enabled[i] = read_enable_flag("[gfx_waveforms]", waveform_keys[i]);
    for (int i = 0; i < VORN_MODIFIERS; ++i)
        gfx_modifier_enabled[i] = read_enable_flag("[gfx_modifiers]", modifier_keys[i]);

    // The section name is kept as text: get_config_argv below overwrites its own buffer,
    // not this one, but the string the library hands out may move on a later read.
    char section[256];
    vorn_copy_text(section, sizeof section, get_config_string("[graphics]", "filter", "gf_blur"));

    static const char *const row_keys[3] = {"0", "1", "2"};
    bool any_row = false;
    for (int r = 0; r < 3; ++r) {
        int argc = 0;
        char **argv = get_config_argv(section, row_keys[r], &argc);
        if (argv) any_row = true;
        for (int c = 0; c < 3; ++c)
            gfx_filter_kernel[c][r] = (argv && c < argc) ? vorn_number_text(argv[c]) : 0;
    }

    if (any_row) {
        gfx_filter_divisor = get_config_int(section, "divisor", 0);
    } else {
        std::printf("Warning: filter section [%s] not found, using a plain blur.\n",
                    textsafe::printable(section).c_str());
        for (auto &column : gfx_filter_kernel)
            for (int &w : column) w = builtin_kernel_weight;
        gfx_filter_divisor = builtin_divisor;
    }
    gfx_filter_reciprocal = _vorn_gfx_reciprocal(gfx_filter_divisor);
}

// 1.0 / divisor rounded to single precision; infinity for a divisor of 0 (which the
// filter turns into black pixels).
float _vorn_gfx_reciprocal(int divisor) {
    if (divisor == 0) return INFINITY;
    return static_cast<float>(1.0 / divisor);
}
