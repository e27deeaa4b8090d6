// A CD image for the drive's tests: a CUE sheet and its BIN file written into a temporary
// directory, with a data track first and then audio tracks of steady tones. The left channel
// holds the tone at `left_amplitude`, the right channel the same tone at half of it, so a test
// can tell the channels apart.
#pragma once

#include "tests/unit/dosfs_tempdir.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace cd_image {

constexpr int left_amplitude = 8000;

// One audio track: its tone and its length in sectors (75 a second).
struct tone_track {
    double hz;
    int sectors;
};

// What was written: the cue sheet's path and each track's first sector (HSG), the lead-out.
struct image {
    std::string cue;
    std::vector<int> starts;  // starts[0] is track 1
    int leadout = 0;
};

// Writes disc.cue and disc.bin into `dir`: `data_sectors` of a data track (none when 0), then
// the audio tracks in order.
inline image write(const temp_dir &dir, int data_sectors, const std::vector<tone_track> &tracks) {
    image out;
    const std::string bin = dir.at("disc.bin");
    std::ofstream f(bin, std::ios::binary);
    std::string cue = "FILE \"disc.bin\" BINARY\n";
    int at = 0;
    int number = 1;
    auto position = [](int sector) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", sector / 4500, (sector / 75) % 60, sector % 75);
        return std::string(text);
    };
    if (data_sectors > 0) {
        cue += "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
        out.starts.push_back(0);
        std::vector<char> zeros(static_cast<size_t>(data_sectors) * 2352, 0);
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        at = data_sectors;
        number = 2;
    }
    for (const tone_track &t : tracks) {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 ", number++);
        cue += line + position(at) + "\n";
        out.starts.push_back(at);
        const long frames = static_cast<long>(t.sectors) * 588;
        std::vector<unsigned char> bytes;
        bytes.reserve(static_cast<size_t>(frames) * 4);
        for (long i = 0; i < frames; ++i) {
            const double s = std::sin(2.0 * M_PI * t.hz * static_cast<double>(i) / 44100.0);
            const int16_t l = static_cast<int16_t>(left_amplitude * s);
            const int16_t r = static_cast<int16_t>(left_amplitude / 2 * s);
            for (int16_t v : {l, r}) {
                bytes.push_back(static_cast<unsigned char>(v & 0xFF));
                bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
            }
        }
        f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        at += t.sectors;
    }
    out.leadout = at;
    std::ofstream(dir.at("disc.cue")) << cue;
    out.cue = dir.at("disc.cue");
    return out;
}

// The usual test disc: a data track of 150 sectors and four audio tracks of 75 sectors each at
// 440, 660, 880 and 1100 Hz (CD tracks 2 to 5).
inline image standard(const temp_dir &dir) {
    return write(dir, 150, {{440, 75}, {660, 75}, {880, 75}, {1100, 75}});
}

}  // namespace cd_image
