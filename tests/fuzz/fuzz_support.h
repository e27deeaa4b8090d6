// What the fuzz targets share: a private folder for the files they write (with a few tracks
// and playlists in it for the inputs to name), and Allegro installed without a display.
#pragma once

#include "tests/unit/allegro_once.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// The folder, made once per run of the target with a.mp3, B.MP2, sub/c.mp3, x.m3u and
// y.pls in it (empty files: the readers only test that they exist), so that the names in the
// inputs can reach them (a playlist written here finds them by their relative names).
// Removed at exit.
inline const std::string &folder() {
    struct holder {
        std::string path;
        holder() {
            char pattern[] = "/tmp/vorn-fuzz-XXXXXX";
            if (!::mkdtemp(pattern)) std::abort();
            path = pattern;
            for (const char *name : {"a.mp3", "B.MP2", "sub/c.mp3", "x.m3u", "y.pls"}) {
                std::filesystem::path p = path + "/" + name;
                std::filesystem::create_directories(p.parent_path());
                std::ofstream(p, std::ios::binary);
            }
        }
        ~holder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static holder h;
    return h.path;
}

// Writes the bytes into the file `name` of the folder; its path.
inline std::string write(const std::string &name, const uint8_t *data, size_t size) {
    const std::string path = folder() + "/" + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path;
}

// Allegro as the player sets it up (texts are bytes: U_ASCII, as the player sets before its
// start), without a display; installed once. True when it is ready.
inline bool install_allegro() {
    static const bool ready = [] {
        set_uformat(U_ASCII);
        return vorn_test_install_allegro() == 0;
    }();
    return ready;
}

// Stops the target when a reader broke a rule it promises (a crash the fuzzer reports).
inline void expect(bool rule) {
    if (!rule) __builtin_trap();
}

// True when the text is terminated within `size` bytes.
inline bool terminated(const char *text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (text[i] == '\0') return true;
    return false;
}

}  // namespace fuzz
