// The CUE sheet reader: FILE, TRACK, INDEX, PREGAP, POSTGAP and FLAGS lines turned into the
// disc's runs of sectors. An INDEX position counts sectors from the start of its file; the
// bytes a sector takes are those of the track that the sectors belong to, so a cooked data
// track (2048 bytes a sector) ahead of the audio places the audio where it really is.
#include "platform/cdrom/sheetlayout.h"

#include <cctype>
#include <sstream>

namespace cdsheet {

namespace {

// The CUE track types: bytes a sector takes in the file, and whether it holds sound.
struct track_type {
    const char *name;
    int bytes;
    bool audio;
};
constexpr track_type track_types[] = {
    {"AUDIO", 2352, true},       {"CDG", 2448, true},         {"MODE1/2048", 2048, false},
    {"MODE1/2352", 2352, false}, {"MODE2/2336", 2336, false}, {"MODE2/2352", 2352, false},
    {"CDI/2336", 2336, false},   {"CDI/2352", 2352, false},
};

// A track as the sheet gives it.
struct cue_track {
    layout_track entry;
    int bytes = 2352;
    int pregap = 0;    // PREGAP: silent sectors before its first index
    int postgap = 0;   // POSTGAP: silent sectors after its data
    int last_index = -1;
    bool has_index01 = false;
};

// An INDEX line: its file, its sector in the file, its track and number.
struct cue_point {
    int pos;
    int track;
    int index;
};

// A FILE line and the index points that lie in it.
struct cue_file {
    std::string name;
    data_file facts;
    bool big_endian = false;
    int owner_before = -1;  // the track whose sectors the file starts with (-1: none yet)
    std::vector<cue_point> points;
};

// Upper case of `s` (ASCII).
std::string upper(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The number of one or two digits `w` holds; -1 when it holds none.
int two_digits(const std::string &w) {
    if (w.empty() || w.size() > 2) return -1;
    for (char c : w)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(w);
}

// The next word of `line` from `at` (blanks skipped); a quoted word is the text between the
// quotes. Empty at the end of the line.
std::string next_word(const std::string &line, size_t &at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '"') {
        const size_t end = line.find('"', at + 1);
        const size_t stop = end == std::string::npos ? line.size() : end;
        std::string w = line.substr(at + 1, stop - at - 1);
        at = end == std::string::npos ? line.size() : end + 1;
        return w;
    }
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    return line.substr(start, at - start);
}

// A FILE line's name and type: the quoted name, or unquoted the words before the last.
void file_line(const std::string &line, size_t at, std::string &name, std::string &type) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '"') {
        name = next_word(line, at);
        type = next_word(line, at);
        return;
    }
    std::string rest = line.substr(at);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    const size_t last = rest.find_last_of(" \t");
    if (last == std::string::npos) {
        name = rest;
        type.clear();
        return;
    }
    type = rest.substr(last + 1);
    rest.resize(last);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    name = rest;
}

// The sheet read line by line into files and tracks; empty, or why it cannot be played.
class cue_parser {
public:
    explicit cue_parser(const file_finder &find) : find_(find) {}

    // Reads every line; empty when the sheet holds together.
    std::string parse(const std::string &text) {
        std::istringstream in(text);
        std::string line;
        bool first = true;
        while (std::getline(in, line)) {
            if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
            first = false;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string why = parse_line(line);
            if (!why.empty()) return why;
        }
        for (const cue_track &t : tracks_)
            if (!t.has_index01) return "gives track " + std::to_string(t.entry.number) + " no INDEX 01";
        return {};
    }

    // Lays the files and gaps out on the disc, in the sheet's order.
    std::string build(layout &out) {
        running_ = 0;
        for (cue_file &f : files_) {
            const std::string why = lay_file(f, out);
            if (!why.empty()) return why;
        }
        if (!tracks_.empty()) gap(tracks_.back().postgap, tracks_.size() - 1, out);
        if (running_ > longest_disc_sectors) return "describes a disc longer than 1000 minutes";
        out.leadout = static_cast<int>(running_);
        for (const cue_track &t : tracks_) out.tracks.push_back(t.entry);
        return check_layout(out);
    }

private:
    // One line of the sheet.
    std::string parse_line(const std::string &line) {
        size_t at = 0;
        const std::string keyword = upper(next_word(line, at));
        if (keyword == "FILE") return on_file(line, at);
        if (keyword == "TRACK") return on_track(line, at);
        if (keyword == "INDEX") return on_index(line, at);
        if (keyword == "PREGAP" || keyword == "POSTGAP") {
            if (tracks_.empty()) return "has a " + keyword + " line before its first TRACK";
            const int length = msf_sectors(next_word(line, at));
            if (length < 0) return "has a " + keyword + " length that is not mm:ss:ff";
            (keyword == "PREGAP" ? tracks_.back().pregap : tracks_.back().postgap) = length;
            return {};
        }
        if (keyword == "FLAGS" && !tracks_.empty()) {
            for (std::string flag = upper(next_word(line, at)); !flag.empty(); flag = upper(next_word(line, at))) {
                if (flag == "DCP") tracks_.back().entry.copy_permitted = true;
                if (flag == "PRE") tracks_.back().entry.preemphasis = true;
                if (flag == "4CH") tracks_.back().entry.four_channel = true;
            }
        }
        return {};
    }

    // FILE "name" TYPE: the file is looked up at once.
    std::string on_file(const std::string &line, size_t at) {
        if (files_.size() >= 99) return "names more than 99 files";
        cue_file f;
        std::string type;
        file_line(line, at, f.name, type);
        type = upper(type);
        if (f.name.empty()) return "has a FILE line without a name";
        if (type != "BINARY" && type != "MOTOROLA" && type != "WAVE")
            return "names the file " + f.name + " of type " + (type.empty() ? "(none)" : type) +
                   ", which vorn cannot read";
        f.facts = find_(f.name);
        if (!f.facts.found) return "names the file " + f.name + ", which cannot be found";
        if (type == "WAVE") {
            if (!f.facts.wave) return "names the file " + f.name + " as WAVE, but it is no WAVE file";
            if (!f.facts.wave_problem.empty()) return "names the file " + f.name + ", " + f.facts.wave_problem;
        }
        f.facts.wave = type == "WAVE";
        f.big_endian = type == "MOTOROLA";
        f.owner_before = tracks_.empty() ? -1 : static_cast<int>(tracks_.size()) - 1;
        files_.push_back(f);
        return {};
    }

    // TRACK nn TYPE.
    std::string on_track(const std::string &line, size_t at) {
        if (files_.empty()) return "has a TRACK line before its first FILE";
        if (tracks_.size() >= 99) return "has more than 99 tracks";
        const std::string number = next_word(line, at);
        const std::string type = upper(next_word(line, at));
        const int n = two_digits(number);
        if (n < 1 || n > 99) return "has a track number outside 1 to 99";
        cue_track t;
        t.entry.number = n;
        bool known = false;
        for (const track_type &k : track_types) {
            if (type != k.name) continue;
            t.bytes = k.bytes;
            t.entry.audio = k.audio;
            known = true;
        }
        if (!known) return "has a track of the unknown type " + (type.empty() ? std::string("(none)") : type);
        tracks_.push_back(t);
        return {};
    }

    // INDEX nn mm:ss:ff, a point of the current file.
    std::string on_index(const std::string &line, size_t at) {
        if (tracks_.empty()) return "has an INDEX line before its first TRACK";
        const std::string number = next_word(line, at);
        const int pos = msf_sectors(next_word(line, at));
        const int n = two_digits(number);
        if (n < 0 || pos < 0) return "has an INDEX line that is not INDEX nn mm:ss:ff";
        cue_track &t = tracks_.back();
        if (n <= t.last_index) return "numbers the indexes of track " + std::to_string(t.entry.number) + " out of order";
        cue_file &f = files_.back();
        if (!f.points.empty() && pos < f.points.back().pos)
            return "places its indexes in " + f.name + " out of order";
        t.last_index = n;
        if (n == 1) t.has_index01 = true;
        f.points.push_back({pos, static_cast<int>(tracks_.size()) - 1, n});
        return {};
    }

    // Silent sectors in the mode of track `track`.
    void gap(int sectors, size_t track, layout &out) {
        if (sectors <= 0) return;
        extent e;
        e.first = static_cast<int>(running_);
        e.count = sectors;
        e.audio = tracks_[track].entry.audio;
        out.extents.push_back(e);
        running_ += sectors;
    }

    // `sectors` of track `owner` from byte `offset` of file `file`.
    void run(long long sectors, int owner, int file, long long offset, bool big_endian, layout &out) {
        if (sectors <= 0) return;
        extent e;
        e.first = static_cast<int>(running_);
        e.count = static_cast<int>(sectors);
        e.file = file;
        e.offset = offset;
        e.sector_bytes = tracks_[static_cast<size_t>(owner)].bytes;
        e.audio = tracks_[static_cast<size_t>(owner)].entry.audio;
        e.big_endian = big_endian;
        out.extents.push_back(e);
        running_ += sectors;
    }

    // One file: its stretches between index points, each in the bytes of its track, the gaps
    // before each track's first point, and the rest of the file after the last point.
    std::string lay_file(const cue_file &f, layout &out) {
        const int file = file_index(out, f.facts.path);
        const long long start = f.facts.wave ? f.facts.wave_data : 0;
        const long long bytes = f.facts.wave ? f.facts.wave_bytes : f.facts.size;
        long long used = 0;
        int pos = 0;
        int owner = f.owner_before;
        for (const cue_point &p : f.points) {
            const int holder = owner >= 0 ? owner : p.track;
            const long long span = static_cast<long long>(p.pos - pos) * tracks_[static_cast<size_t>(holder)].bytes;
            if (used + span > bytes)
                return "places track " + std::to_string(tracks_[static_cast<size_t>(p.track)].entry.number) +
                       " past the end of its data file " + f.name;
            run(p.pos - pos, holder, file, start + used, f.big_endian, out);
            used += span;
            pos = p.pos;
            if (p.track != owner) {
                if (owner >= 0) gap(tracks_[static_cast<size_t>(owner)].postgap, static_cast<size_t>(owner), out);
                gap(tracks_[static_cast<size_t>(p.track)].pregap, static_cast<size_t>(p.track), out);
                owner = p.track;
            }
            if (p.index == 1) tracks_[static_cast<size_t>(p.track)].entry.start = static_cast<int>(running_);
            if (running_ > longest_disc_sectors) return "describes a disc longer than 1000 minutes";
        }
        if (owner < 0) return {};
        const long long rest = (bytes - used) / tracks_[static_cast<size_t>(owner)].bytes;
        if (running_ + rest > longest_disc_sectors) return "describes a disc longer than 1000 minutes";
        run(rest, owner, file, start + used, f.big_endian, out);
        return {};
    }

    const file_finder &find_;
    std::vector<cue_file> files_;
    std::vector<cue_track> tracks_;
    long long running_ = 0;
};

}  // namespace

std::string read_cue(const std::string &text, const file_finder &find, layout &out) {
    out = layout{};
    if (static_cast<long long>(text.size()) > longest_sheet_bytes) return "is too long to be the sheet of a disc";
    cue_parser p(find);
    std::string why = p.parse(text);
    if (why.empty()) why = p.build(out);
    return why;
}

}  // namespace cdsheet
