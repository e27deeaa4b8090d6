// A disc image read through the player's own sheet reader (platform/cdrom/sheetlayout.h): a
// CUE sheet or TOC file, its data files found beside it (DOS path rules, platform/cdrom/
// cdsheet.h beside()) and held open, and its audio sectors read from them in the byte order
// the sheet gives.
#pragma once

#include "platform/cdrom/sheetlayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cdsheet {

// Reads exactly `n` bytes at byte `at` of the open file `fd` into `out`; false when the file
// has fewer there or cannot be read.
bool read_at(int fd, long long at, void *out, size_t n);

// The facts of a data file at `path` (found, size, WAVE data chunk and whether it is CD audio:
// 16-bit PCM, two channels, 44100 Hz).
data_file inspect(const std::string &path);

class image {
public:
    // Reads the sheet at `path` and opens its data files; null when it cannot be played, with
    // `why` set to the words that follow "The disc image PATH ".
    static std::unique_ptr<image> open(const std::string &path, std::string &why);
    ~image();
    image(const image &) = delete;
    image &operator=(const image &) = delete;

    // The disc the sheet describes.
    const layout &disc() const { return layout_; }
    // Reads `count` sectors from disc sector `first` into `out` (count * 1176 samples, left
    // and right interleaved, host byte order). Data sectors, gaps and sectors outside the disc
    // read as silence. False when a file could not be read (those sectors are silence).
    bool read_audio(int first, int count, int16_t *out) const;

private:
    image() = default;
    layout layout_;
    std::vector<int> fds_;  // one per layout_.files
};

}  // namespace cdsheet
