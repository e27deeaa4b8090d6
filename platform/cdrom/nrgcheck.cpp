// The NRG chunk list walked with every size and offset checked against the file.
#include "platform/cdrom/nrgcheck.h"

#include <cstring>

namespace cdsheet {

namespace {

// The longest chunk list looked at, and the most chunks in it.
constexpr uint64_t longest_chunk_list = 1 << 20;
constexpr int most_chunks = 4096;
// Bytes of the DAO chunks' header, and of one track entry in DAOI and DAOX.
constexpr uint64_t dao_header = 22;
constexpr uint64_t daoi_entry = 30;
constexpr uint64_t daox_entry = 42;
// The most cue points: lead-in, two a track, lead-out.
constexpr uint64_t most_cue_points = 2 * 99 + 2;

// A big-endian value of `n` bytes at b.
uint64_t big(const unsigned char *b, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[i];
    return v;
}

// The number of tracks a track-listing chunk of `size` bytes lists, from its own fields where
// it has them; 0 for chunks that list none. `data` holds its first bytes (`have` of them).
uint64_t tracks_listed(const char *id, uint64_t size, const unsigned char *data, uint64_t have, bool &bad) {
    bad = false;
    if (!std::memcmp(id, "DAOI", 4) || !std::memcmp(id, "DAOX", 4)) {
        const uint64_t entry = id[3] == 'I' ? daoi_entry : daox_entry;
        if (size < dao_header || have < dao_header) {
            bad = true;
            return 0;
        }
        const uint64_t first = data[20], last = data[21];
        if (first < 1 || last < first || last > 99 || dao_header + (last - first + 1) * entry > size) bad = true;
        return (size - dao_header) / entry;
    }
    if (!std::memcmp(id, "CUES", 4) || !std::memcmp(id, "CUEX", 4)) {
        if (size / 8 > most_cue_points) bad = true;
        return 0;
    }
    if (!std::memcmp(id, "SINF", 4)) return have >= 4 ? big(data, 4) : (bad = true, 0);
    if (!std::memcmp(id, "ETNF", 4)) return size / 20;
    if (!std::memcmp(id, "ETN2", 4)) return size / 32;
    return 0;
}

}  // namespace

nrg_verdict check_nrg(uint64_t size, const byte_reader &read, std::string &why) {
    unsigned char foot[12];
    uint64_t list = 0, list_end = 0;
    if (size >= 12 && read(size - 12, foot, 12) && !std::memcmp(foot, "NER5", 4)) {
        list = big(foot + 4, 8);
        list_end = size - 12;
    } else if (size >= 8 && read(size - 8, foot, 8) && !std::memcmp(foot, "NERO", 4)) {
        list = big(foot + 4, 4);
        list_end = size - 8;
    } else {
        return nrg_verdict::not_nrg;
    }
    if (list >= list_end) {
        why = "points past its own end for its list of chunks";
        return nrg_verdict::refused;
    }
    if (list_end - list > longest_chunk_list) {
        why = "has a list of chunks longer than a megabyte";
        return nrg_verdict::refused;
    }
    uint64_t at = list;
    for (int n = 0; n < most_chunks; ++n) {
        unsigned char head[8];
        if (at + 8 > list_end || !read(at, head, 8)) break;
        char id[4];
        std::memcpy(id, head, 4);
        const uint64_t chunk = big(head + 4, 4);
        if (!std::memcmp(id, "END!", 4)) return nrg_verdict::sound;
        if (chunk > list_end - at - 8) {
            why = "has a chunk " + std::string(id, 4) + " that runs past the end of the file";
            return nrg_verdict::refused;
        }
        unsigned char data[24] = {};
        const uint64_t have = chunk < sizeof data ? chunk : sizeof data;
        if (have > 0 && !read(at + 8, data, have)) break;
        bool bad = false;
        const uint64_t tracks = tracks_listed(id, chunk, data, have, bad);
        if (bad || tracks > 99) {
            why = "lists more than 99 tracks, or a broken track list, in its chunk " + std::string(id, 4);
            return nrg_verdict::refused;
        }
        at += 8 + chunk;
    }
    why = "has no end to its list of chunks";
    return nrg_verdict::refused;
}

}  // namespace cdsheet
