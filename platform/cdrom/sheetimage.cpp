// Disc images through the player's own sheet reader: the data files' facts (WAVE headers
// included), the files held open, and audio sectors read from them.
#include "platform/cdrom/sheetimage.h"

#include "platform/cdrom/cdsheet.h"
#include "platform/system/dosfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace cdsheet {

namespace {

// Chunks of a WAVE file looked at before its data chunk.
constexpr int most_wave_chunks = 64;

// A little-endian value of `n` bytes at b.
unsigned long long little(const unsigned char *b, int n) {
    unsigned long long v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

// Fills in the WAVE facts of an open file: its chunks walked to the data chunk, the format
// checked for CD audio. A data chunk whose size runs past the file (a header written before
// the length was known) ends at the file's end.
void inspect_wave(int fd, data_file &f) {
    unsigned char head[12];
    if (!read_at(fd, 0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return;
    f.wave = true;
    f.wave_problem = "whose WAVE header has no data chunk";
    bool format_ok = false;
    long long at = 12;
    for (int n = 0; n < most_wave_chunks && at + 8 <= f.size; ++n) {
        unsigned char chunk[8];
        if (!read_at(fd, at, chunk, sizeof chunk)) return;
        const long long size = static_cast<long long>(little(chunk + 4, 4));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !read_at(fd, at + 8, fmt, sizeof fmt)) return;
            const unsigned tag = static_cast<unsigned>(little(fmt, 2));
            format_ok = (tag == 1 || tag == 0xFFFE) && little(fmt + 2, 2) == 2 && little(fmt + 4, 4) == 44100 &&
                        little(fmt + 14, 2) == 16;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            f.wave_data = at + 8;
            f.wave_bytes = std::min(size, f.size - f.wave_data);
            f.wave_problem = format_ok ? "" : "which is not 16-bit stereo sound at 44100 Hz";
            return;
        }
        at += 8 + size + (size & 1);
    }
}

// The text of the sheet; false when it cannot be read or is longer than a sheet can be.
bool read_sheet(const std::string &path, std::string &text, std::string &why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    text.assign(static_cast<size_t>(longest_sheet_bytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (static_cast<long long>(text.size()) > longest_sheet_bytes) {
        why = "is too long to be the sheet of a disc";
        return false;
    }
    return true;
}

}  // namespace

bool read_at(int fd, long long at, void *out, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, static_cast<char *>(out) + done, n - done, static_cast<off_t>(at + done));
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

data_file inspect(const std::string &path) {
    data_file f;
    f.path = path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return f;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        f.found = true;
        f.size = st.st_size;
        inspect_wave(fd, f);
    }
    ::close(fd);
    return f;
}

std::unique_ptr<image> image::open(const std::string &path, std::string &why) {
    std::string text;
    if (!read_sheet(path, text, why)) return nullptr;
    const file_finder find = [&path](const std::string &name) { return inspect(beside(path, name)); };
    std::unique_ptr<image> im(new image());
    why = kind_of(path) == toc ? read_toc(text, find, im->layout_) : read_cue(text, find, im->layout_);
    if (!why.empty()) return nullptr;
    for (const std::string &file : im->layout_.files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why = "names the file " + file + ", which cannot be read";
            return nullptr;
        }
        im->fds_.push_back(fd);
    }
    return im;
}

image::~image() {
    for (int fd : fds_) ::close(fd);
}

// Sector by sector through the runs: sound read and put in host order, the rest silence.
bool image::read_audio(int first, int count, int16_t *out) const {
    std::memset(out, 0, static_cast<size_t>(count) * audio_sector_bytes);
    const std::vector<extent> &runs = layout_.extents;
    bool ok = true;
    unsigned char bytes[audio_sector_bytes];
    for (int i = 0; i < count; ++i) {
        const int sector = first + i;
        auto after = std::upper_bound(runs.begin(), runs.end(), sector,
                                      [](int s, const extent &e) { return s < e.first; });
        if (after == runs.begin()) continue;
        const extent &e = *(after - 1);
        if (sector >= e.first + e.count || !e.audio || e.file < 0) continue;
        const long long at = e.offset + static_cast<long long>(sector - e.first) * e.sector_bytes;
        if (!read_at(fds_[static_cast<size_t>(e.file)], at, bytes, sizeof bytes)) {
            ok = false;
            continue;
        }
        int16_t *dest = out + static_cast<size_t>(i) * (audio_sector_bytes / 2);
        for (int k = 0; k < audio_sector_bytes / 2; ++k) {
            const unsigned hi = e.big_endian ? bytes[2 * k] : bytes[2 * k + 1];
            const unsigned lo = e.big_endian ? bytes[2 * k + 1] : bytes[2 * k];
            dest[k] = static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
        }
    }
    return ok;
}

}  // namespace cdsheet
