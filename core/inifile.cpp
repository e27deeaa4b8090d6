// The library's configuration kept in a memory file (memfd) that stands for vorn.ini, and
// the safe write-back of its text.
#include "core/inifile.h"

#include "core/state.h"
#include "platform/system/atomicfile.h"
#include "platform/console/textsafe.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int memory_fd = -1;        // the memory file, -1 before the first selection
std::string memory_path;   // "/proc/self/fd/N": the name the library opens
std::string bound_path;    // the settings file the copy stands for ("" none: never written)
std::string known_text;    // the file's text as read or written last

// Makes the memory file; false when the system has none (or no /proc to reach it by name).
bool make_memory() {
    int fd = ::memfd_create("vorn.ini", MFD_CLOEXEC);
    if (fd < 0) return false;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (::access(path.c_str(), R_OK | W_OK) != 0) {
        ::close(fd);
        return false;
    }
    memory_fd = fd;
    memory_path = path;
    return true;
}

// The memory file's whole text.
std::string memory_text() {
    struct stat st;
    if (::fstat(memory_fd, &st) != 0 || st.st_size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    ssize_t n = ::pread(memory_fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// Puts `text` into the memory file in place of what it held. False when memory ran out.
bool set_memory_text(const std::string &text) {
    if (::ftruncate(memory_fd, 0) != 0) return false;
    return text.empty() ||
           ::pwrite(memory_fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// Exit handler: what changed after the last save is written back.
void save_at_exit() { vorn_save_settings(); }

}  // namespace

// Reads vorn.ini into the memory file and points the library at it.
void vorn_select_settings() {
    vorn_save_settings();
    if (!vorn_ini_file[0]) {
        set_config_file(vorn_ini_file);
        return;
    }
    std::string text;
    const bool readable = atomicfile::read(vorn_ini_file, text);
    // A file that is there but cannot be read must not be replaced by what little the
    // library would write.
    const bool may_write = readable || errno == ENOENT;
    if (memory_fd < 0 && !make_memory()) {
        bound_path.clear();
        set_config_data(text.data(), static_cast<int>(text.size()));
        return;
    }
    if (!set_memory_text(text)) {
        bound_path.clear();
        set_config_data(text.data(), static_cast<int>(text.size()));
        return;
    }
    static bool exit_handler = false;
    if (!exit_handler) {
        std::atexit(save_at_exit);
        exit_handler = true;
    }
    bound_path = may_write ? vorn_ini_file : "";
    known_text = text;
    set_config_file(memory_path.c_str());
}

// Flushes the library's changes into the memory file and writes them back when the text is
// new.
void vorn_save_settings() {
    flush_config_file();
    if (memory_fd < 0 || bound_path.empty()) return;
    const std::string text = memory_text();
    if (text == known_text) return;
    std::string on_disk;
    const bool there = atomicfile::read(bound_path, on_disk);
    if ((there && on_disk == text) || (!there && text.empty())) {
        known_text = text;
        return;
    }
    std::string error;
    if (!atomicfile::replace(bound_path, text, error)) {
        std::printf("Warning: the settings could not be saved to '%s' (%s); the file stays as it was.\n",
                    textsafe::printable(bound_path.c_str()).c_str(), error.c_str());
        std::fflush(stdout);
    }
    known_text = text;
}
