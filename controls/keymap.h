// The key names of the [keyboard] section and the action names its values take
// (controls/keymap.cpp, which also reads the section into `key_map`, controls/controls.h).
#pragma once

#include <string>

// One [keyboard] key name and the Allegro key code (index of `key`) of the key it names.
struct key_name_entry {
    const char *name;
    int code;
};

namespace keymap {

// Number of key names (96).
constexpr int KEY_NAMES = 96;
// The key names, in the order [keyboard] is read.
extern const key_name_entry key_names[KEY_NAMES];
// The 31 action names, indexed by key_action.
extern const char *const action_names[];
// The key_action index (0..30) of an action name, compared ignoring case; -1 for none.
int find_action(const char *name);
// The key_action index (0..30) of an action name, compared ignoring case; an unknown name
// ends the program with -1.
int _keys_translate(const char *name);
// Fills `key_map` from [keyboard] (every row cleared first, then each key name in its fixed
// order) as keys_read_config does, but without ending the program: false at the first value
// that names no action, or at an eleventh key for one action, with the message
// keys_read_config prints in `error`. Also for the fuzz target of the settings readers.
bool load(std::string &error);

}  // namespace keymap
