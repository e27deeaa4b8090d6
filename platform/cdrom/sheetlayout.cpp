// What the CUE and TOC readers share: positions in minutes, seconds and frames, the check of a
// finished disc, and the table of data files.
#include "platform/cdrom/sheetlayout.h"

#include <algorithm>
#include <cctype>

namespace cdsheet {

namespace {

// The number `text` holds from `at` (digits only, at most `digits` of them); -1 when none.
int number_at(const std::string &text, size_t &at, size_t digits) {
    const size_t start = at;
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < digits)
        value = value * 10 + (text[at++] - '0');
    return at == start ? -1 : value;
}

}  // namespace

// Minutes, seconds and frames (75 a second) as sectors.
int msf_sectors(const std::string &text) {
    size_t at = 0;
    const int m = number_at(text, at, 3);
    if (m < 0 || at >= text.size() || text[at++] != ':') return -1;
    const int s = number_at(text, at, 2);
    if (s < 0 || s > 59 || at >= text.size() || text[at++] != ':') return -1;
    const int f = number_at(text, at, 2);
    if (f < 0 || f > 74 || at != text.size()) return -1;
    return (m * 60 + s) * 75 + f;
}

// Tracks numbered one up from the first, each starting after the one before and before the
// lead-out, the disc no longer than the longest one.
std::string check_layout(const layout &l) {
    if (l.tracks.empty()) return "has no track";
    if (l.leadout > longest_disc_sectors) return "describes a disc longer than 1000 minutes";
    for (size_t i = 0; i < l.tracks.size(); ++i) {
        const layout_track &t = l.tracks[i];
        const int end = i + 1 < l.tracks.size() ? l.tracks[i + 1].start : l.leadout;
        if (i > 0 && t.number != l.tracks[i - 1].number + 1) return "numbers its tracks out of order";
        if (end <= t.start)
            return "places track " + std::to_string(t.number) + " outside its data files";
    }
    return {};
}

// The data file's place in the table.
int file_index(layout &l, const std::string &path) {
    const auto at = std::find(l.files.begin(), l.files.end(), path);
    if (at != l.files.end()) return static_cast<int>(at - l.files.begin());
    l.files.push_back(path);
    return static_cast<int>(l.files.size()) - 1;
}

}  // namespace cdsheet
