// The key map: [keyboard] read once at start-up into `key_map`, one row of up to ten key
// codes per action. Key names are mapped to Allegro's KEY_* codes by name.
#include "controls/keymap.h"

#include "controls/controls.h"
#include "core/fatal.h"
#include "core/numtext.h"
#include "platform/system/dosfs.h"
#include "platform/console/textsafe.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace keymap {

const key_name_entry key_names[KEY_NAMES] = {
    {"ESC", KEY_ESC}, {"F1", KEY_F1}, {"F2", KEY_F2}, {"F3", KEY_F3}, {"F4", KEY_F4},
    {"F5", KEY_F5}, {"F6", KEY_F6}, {"F7", KEY_F7}, {"F8", KEY_F8}, {"F9", KEY_F9},
    {"F10", KEY_F10}, {"F11", KEY_F11}, {"F12", KEY_F12}, {"TILDE", KEY_TILDE},
    {"1", KEY_1}, {"2", KEY_2}, {"3", KEY_3}, {"4", KEY_4}, {"5", KEY_5}, {"6", KEY_6},
    {"7", KEY_7}, {"8", KEY_8}, {"9", KEY_9}, {"0", KEY_0}, {"MINUS", KEY_MINUS},
    {"EQUALS", KEY_EQUALS}, {"BACKSPACE", KEY_BACKSPACE}, {"TAB", KEY_TAB},
    {"Q", KEY_Q}, {"W", KEY_W}, {"E", KEY_E}, {"R", KEY_R}, {"T", KEY_T}, {"Y", KEY_Y},
    {"U", KEY_U}, {"I", KEY_I}, {"O", KEY_O}, {"P", KEY_P}, {"OPENBRACE", KEY_OPENBRACE},
    {"CLOSEBRACE", KEY_CLOSEBRACE}, {"A", KEY_A}, {"S", KEY_S}, {"D", KEY_D}, {"F", KEY_F},
    {"G", KEY_G}, {"H", KEY_H}, {"J", KEY_J}, {"K", KEY_K}, {"L", KEY_L},
    {"SEMICOLON", KEY_COLON}, {"APOSTROPHE", KEY_QUOTE}, {"ENTER", KEY_ENTER},
    {"LEFT_SHIFT", KEY_LSHIFT}, {"BACKSLASH", KEY_BACKSLASH}, {"Z", KEY_Z}, {"X", KEY_X},
    {"C", KEY_C}, {"V", KEY_V}, {"B", KEY_B}, {"N", KEY_N}, {"M", KEY_M},
    {"COMMA", KEY_COMMA}, {"FULLSTOP", KEY_STOP}, {"SLASH", KEY_SLASH},
    {"RIGHT_SHIFT", KEY_RSHIFT}, {"SPACE", KEY_SPACE}, {"PRINTSCREEN", KEY_PRTSCR},
    {"SCROLL_LOCK", KEY_SCRLOCK}, {"PAUSE", KEY_PAUSE}, {"INSERT", KEY_INSERT},
    {"HOME", KEY_HOME}, {"PAGE_UP", KEY_PGUP}, {"DELETE", KEY_DEL}, {"END", KEY_END},
    {"PAGE_DOWN", KEY_PGDN}, {"CURSOR_UP", KEY_UP}, {"CURSOR_LEFT", KEY_LEFT},
    {"CURSOR_DOWN", KEY_DOWN}, {"CURSOR_RIGHT", KEY_RIGHT}, {"NUM_LOCK", KEY_NUMLOCK},
    {"SLASH_PAD", KEY_SLASH_PAD}, {"ASTERISK", KEY_ASTERISK}, {"MINUS_PAD", KEY_MINUS_PAD},
    {"7_PAD", KEY_7_PAD}, {"8_PAD", KEY_8_PAD}, {"9_PAD", KEY_9_PAD}, {"4_PAD", KEY_4_PAD},
    {"5_PAD", KEY_5_PAD}, {"6_PAD", KEY_6_PAD}, {"1_PAD", KEY_1_PAD}, {"2_PAD", KEY_2_PAD},
    {"3_PAD", KEY_3_PAD}, {"PLUS_PAD", KEY_PLUS_PAD}, {"ENTER_PAD", KEY_ENTER_PAD},
    {"0_PAD", KEY_0_PAD}, {"DEL_PAD", KEY_DEL_PAD},
};

const char *const action_names[KEY_ACTIONS] = {
    "QUIT", "SCREENSHOT", "PREVIOUS_TRACK", "NEXT_TRACK", "PREVIOUS_N_TRACKS",
    "NEXT_N_TRACKS", "RANDOM_TOGGLE", "SCROLL_TRACK_TITLE", "SURROUND_TOGGLE", "VOLUME_UP",
    "VOLUME_DOWN", "GRAPHICS_TOGGLE", "PAUSE", "PAD_0", "PAD_1", "PAD_2", "PAD_3", "PAD_4",
    "PAD_5", "PAD_6", "PAD_7", "PAD_8", "PAD_9", "PREVIOUS_PLAYLIST", "NEXT_PLAYLIST",
    "REWIND", "FAST_FORWARD", "CONTINUOUS_TOGGLE", "SYNC_TOGGLE", "TIME_REMAIN_TOGGLE", "HELP",
};

namespace {

// The fatal message of an action name that names no action.
std::string unknown_action(const char *name) {
    return std::string("_keys_translate(): Unrecognized action '") + textsafe::printable(name) + "'\n";
}

// The fatal message of an eleventh key for one action.
std::string row_full() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "FATAL ERROR: You have tried to assign more than %d keys to a particular action!\n",
                  KEYS_PER_ACTION);
    return text;
}

// Puts a key code into the first free slot of an action's row; false when the row is full.
bool assign(int action, int code) {
    for (int &slot : key_map[action]) {
        if (slot == 0) {
            slot = code;
            return true;
        }
    }
    return false;
}

}  // namespace

// Looks the action name up among the 31, ignoring case.
int find_action(const char *name) {
    for (int i = 0; i < KEY_ACTIONS; ++i)
        if (dosfs::iequal(name, action_names[i])) return i;
    return -1;
}

// Looks the action name up among the 31 (ignoring case); an unknown name is a fatal
// error of the settings file.
int _keys_translate(const char *name) {
    const int action = find_action(name);
    if (action < 0) vorn_fatal("%s", unknown_action(name).c_str());
    return action;
}

// Every key name in its fixed order, its value an action name or NONE. The value is copied
// into a bounded buffer first (a longer one is cut, and then names no action).
bool load(std::string &error) {
    for (auto &row : key_map)
        for (int &slot : row) slot = 0;
    for (const key_name_entry &k : key_names) {
        char value[256];
        vorn_copy_text(value, sizeof value, get_config_string("[keyboard]", k.name, "NONE"));
        if (dosfs::iequal(value, "NONE")) continue;
        const int action = find_action(value);
        if (action < 0) {
            error = unknown_action(value);
            return false;
        }
        if (!assign(action, k.code)) {
            error = row_full();
            return false;
        }
    }
    return true;
}

}  // namespace keymap

// Puts a key code into the first free slot of an action's row; a row holds ten at most.
void keys_assign(int action, int code) {
    if (!keymap::assign(action, code)) vorn_fatal("%s", keymap::row_full().c_str());
}

// Fills the key map from [keyboard]; its errors end the program.
void keys_read_config() {
    std::string error;
    if (!keymap::load(error)) vorn_fatal("%s", error.c_str());
}
