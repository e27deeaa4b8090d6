// Fuzz target of the disc-image readers: the first byte chooses the CUE sheet reader, the TOC
// file reader or the NRG chunk check, the rest is the input. Every file a sheet names exists,
// with a size (and for names ending in "wav" a data chunk) drawn from its name, so that the
// layouts reach past files' ends. A layout that is read must cover the disc from sector 0 to
// the lead-out in order, and every run of a file must lie inside that file's bytes; the NRG
// check must never read outside the file.
#include "platform/cdrom/nrgcheck.h"
#include "platform/cdrom/sheetlayout.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// A file of a size drawn from its name.
cdsheet::data_file fake_file(const std::string &name, std::map<std::string, long long> &sizes) {
    cdsheet::data_file f;
    f.found = true;
    f.path = name;
    unsigned long long h = 1469598103934665603ULL;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    f.size = static_cast<long long>(h % (2352ULL * 300)) + 1;
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "wav") == 0) {
        f.wave = true;
        f.wave_data = std::min<long long>(44, f.size);
        f.wave_bytes = f.size - f.wave_data;
    }
    sizes[name] = f.size;
    return f;
}

// The rules a layout that was read keeps.
void check(const cdsheet::layout &l, const std::map<std::string, long long> &sizes) {
    int at = 0;
    for (const cdsheet::extent &e : l.extents) {
        fuzz::expect(e.first == at && e.count > 0);
        at += e.count;
        if (e.file < 0) continue;
        fuzz::expect(static_cast<size_t>(e.file) < l.files.size());
        const long long size = sizes.at(l.files[static_cast<size_t>(e.file)]);
        fuzz::expect(e.offset >= 0 && e.sector_bytes >= 2048);
        fuzz::expect(e.offset + static_cast<long long>(e.count) * e.sector_bytes <= size);
    }
    fuzz::expect(at == l.leadout && l.leadout <= cdsheet::longest_disc_sectors);
    fuzz::expect(!l.tracks.empty() && l.tracks.size() <= 99);
    for (size_t i = 0; i < l.tracks.size(); ++i) {
        fuzz::expect(l.tracks[i].number >= 1 && l.tracks[i].number <= 99);
        fuzz::expect(l.tracks[i].start >= 0 && l.tracks[i].start < l.leadout);
        if (i > 0) fuzz::expect(l.tracks[i].start > l.tracks[i - 1].start);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const int which = data[0] % 3;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    if (which == 2) {
        std::string why;
        const auto read = [&text](uint64_t at, void *out, size_t n) {
            fuzz::expect(at <= text.size() && n <= text.size() - at);
            std::memcpy(out, text.data() + at, n);
            return true;
        };
        const cdsheet::nrg_verdict v = cdsheet::check_nrg(text.size(), read, why);
        fuzz::expect((v == cdsheet::nrg_verdict::refused) == !why.empty());
        return 0;
    }
    std::map<std::string, long long> sizes;
    const cdsheet::file_finder find = [&sizes](const std::string &name) { return fake_file(name, sizes); };
    cdsheet::layout l;
    const std::string why = which == 0 ? cdsheet::read_cue(text, find, l) : cdsheet::read_toc(text, find, l);
    if (why.empty()) check(l, sizes);
    return 0;
}
