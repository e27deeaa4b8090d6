// The library's configuration kept as data read from vorn.ini, and the write-back of the
// settings that changed into the file's own text.
#include "core/inifile.h"

#include "core/inifile_text.h"
#include "core/state.h"
#include "platform/console/textsafe.h"
#include "platform/system/atomicfile.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string bound_path;                  // the settings file the copy stands for ("" none: never written)
std::string known_text;                  // the file's text as read or written last
std::vector<vorn_setting> known_values;  // the library's settings when that text was read or written

// Every setting the library holds now: the keys before any section, then each section's.
std::vector<vorn_setting> library_settings() {
    std::vector<vorn_setting> out;
    // Adds the keys of one section (null: those before any section).
    auto add_section = [&out](const char *section) {
        const char **names = nullptr;
        const int n = list_config_entries(section, &names);
        for (int i = 0; i < n; ++i) {
            const char *value = get_config_string(section, names[i], "");
            out.push_back({section ? section : "", names[i], value ? value : ""});
        }
        if (names) free_config_entries(&names);
    };
    add_section(nullptr);
    const char **sections = nullptr;
    const int n = list_config_sections(&sections);
    for (int i = 0; i < n; ++i) add_section(sections[i]);
    if (sections) free_config_entries(&sections);
    return out;
}

// Exit handler: what changed after the last save is written back.
void save_at_exit() { vorn_save_settings(); }

}  // namespace

// Reads vorn.ini and gives the library its text (without a byte-order mark) as data.
void vorn_select_settings() {
    vorn_save_settings();
    bound_path.clear();
    if (!vorn_ini_file[0]) {
        set_config_file(vorn_ini_file);
        return;
    }
    std::string text;
    const bool readable = atomicfile::read(vorn_ini_file, text);
    // A file that is there but cannot be read must not be replaced by what little the
    // library would hold.
    const bool may_write = readable || errno == ENOENT;
    const std::size_t skip = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    set_config_data(text.data() + skip, static_cast<int>(text.size() - skip));
    static bool exit_handler = false;
    if (!exit_handler) {
        std::atexit(save_at_exit);
        exit_handler = true;
    }
    bound_path = may_write ? vorn_ini_file : "";
    known_text = text;
    known_values = library_settings();
}

// Makes the changes of the library's settings in the file's text and writes it back when the
// text is new.
void vorn_save_settings() {
    if (bound_path.empty()) return;
    std::vector<vorn_setting> values = library_settings();
    if (values == known_values) return;
    std::string on_disk;
    const bool there = atomicfile::read(bound_path, on_disk);
    // The file as it is now, so that what the user changed in it meanwhile stays.
    const std::string &base = there ? on_disk : known_text;
    std::string text = _vorn_ini_apply(base, known_values, values);
    known_values = std::move(values);
    if ((there && text == on_disk) || (!there && text.empty())) {
        known_text = text;
        return;
    }
    std::string error;
    if (!atomicfile::replace(bound_path, text, error)) {
        std::printf("Warning: the settings could not be saved to '%s' (%s); the file stays as it was.\n",
                    textsafe::printable(bound_path.c_str()).c_str(), error.c_str());
        std::fflush(stdout);
    }
    known_text = std::move(text);
}
