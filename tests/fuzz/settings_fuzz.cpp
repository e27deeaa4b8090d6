// Fuzz target of the settings readers: the input is a whole vorn.ini, read as the player reads
// it at start-up (through the library's parser): [options] and the visualisation's sections,
// the key map and the joystick map. A key map the player would refuse (an unknown action,
// an eleventh key for one action) ends the reading there, as it ends the program. A value the
// save writes into the text must then be the value the library reads from it.
#include "controls/controls.h"
#include "controls/keymap.h"
#include "core/config.h"
#include "core/engine.h"
#include "core/inifile_text.h"
#include "core/options.h"
#include "core/state.h"
#include "tests/fuzz/fuzz_support.h"

#include <allegro.h>
#include <climits>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = [] {
        fuzz::folder();
        return fuzz::install_allegro();
    }();
    fuzz::expect(ready);
    const std::string ini = fuzz::write("vorn.ini", data, size);
    std::snprintf(vorn_ini_file, sizeof vorn_ini_file, "%s", ini.c_str());
    vorn_options_reset();
    audio_engine_current = &audio_engines[0];
    vorn_paused = 0;
    vorn_read_config();
    fuzz::expect(current_threshold >= 0 && current_threshold <= 10);
    fuzz::expect(text_scope_char[1] == '\0');

    std::string error;
    if (keymap::load(error)) {
        for (const auto &row : key_map)
            for (int code : row) fuzz::expect(code >= 0 && code < KEY_MAX);
    } else {
        fuzz::expect(!error.empty());
    }
    jstick_read_map();
    for (int *slot : jstick_actions) fuzz::expect(slot != nullptr);

    // The library's reader stops a line at a NUL byte, which no settings file holds.
    if (std::memchr(data, 0, size)) return 0;
    std::string text(reinterpret_cast<const char *>(data), size);
    _vorn_ini_set(text, "[joystick]", "joytype", "7");
    _vorn_ini_set(text, "", "global", "8");
    const std::size_t skip = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    push_config_state();
    set_config_data(text.data() + skip, static_cast<int>(text.size() - skip));
    fuzz::expect(std::strcmp(get_config_string("joystick", "joytype", ""), "7") == 0);
    fuzz::expect(std::strcmp(get_config_string(nullptr, "global", ""), "8") == 0);
    pop_config_state();
    return 0;
}
