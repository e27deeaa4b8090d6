// The cdrdao TOC file reader: tracks made of SILENCE, ZERO, audio files and data files, laid
// out one after the other on the disc, with START and PREGAP marking where a track's INDEX 01
// lies. A raw audio file holds its samples high byte first, as cdrdao writes them (SWAP: low
// byte first); a WAVE file's samples start at its data chunk; a DATAFILE holds the sectors of
// its track's mode as they stand.
#include "platform/cdrom/sheetlayout.h"

#include <cctype>

namespace cdsheet {

namespace {

// The TOC track modes: bytes a sector takes in a data file, and whether it holds sound.
struct track_mode {
    const char *name;
    int bytes;
    bool audio;
};
constexpr track_mode track_modes[] = {
    {"AUDIO", 2352, true},         {"MODE0", 2336, false},       {"MODE1", 2048, false},
    {"MODE1_RAW", 2352, false},    {"MODE2", 2336, false},       {"MODE2_FORM1", 2048, false},
    {"MODE2_FORM2", 2324, false},  {"MODE2_FORM_MIX", 2336, false}, {"MODE2_RAW", 2352, false},
};
// Sub-channel data a sector carries after its own bytes (RW, RW_RAW).
constexpr int subchannel_bytes = 96;
// The most runs of sectors a TOC file may describe.
constexpr size_t most_extents = 10000;

// One token: a word (keyword, number, position, #offset), a string, or a brace.
struct token {
    enum kind { word, text, open, close, end } what = end;
    std::string value;
};

// Splits a TOC file into tokens; "//" comments run to the end of the line.
class tokenizer {
public:
    explicit tokenizer(const std::string &text) : text_(text) {}

    // The next token (end at the end of the text).
    token next() {
        skip_blanks();
        token t;
        if (at_ >= text_.size()) return t;
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            ++at_;
            t.what = c == '{' ? token::open : token::close;
            return t;
        }
        if (c == '"') {
            t.what = token::text;
            for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
                if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
                t.value += text_[at_];
            }
            if (at_ < text_.size()) ++at_;  // the closing quote (an open string ends the text)
            return t;
        }
        t.what = token::word;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != '"' &&
               text_[at_] != '{' && text_[at_] != '}' && text_.compare(at_, 2, "//") != 0)
            t.value += text_[at_++];
        return t;
    }

    // The next token without taking it.
    token peek() {
        const size_t keep = at_;
        token t = next();
        at_ = keep;
        return t;
    }

private:
    // Passes over blanks, line ends and comments.
    void skip_blanks() {
        for (;;) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
            if (at_ >= text_.size() || text_.compare(at_, 2, "//") != 0) return;
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        }
    }

    const std::string &text_;
    size_t at_ = 0;
};

// A plain count of at most 15 digits; -1 when `w` is not one.
long long count_of(const std::string &w) {
    if (w.empty() || w.size() > 15) return -1;
    long long n = 0;
    for (char c : w) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// True when the word is a length: a position mm:ss:ff or a plain count.
bool is_length(const token &t) { return t.what == token::word && !t.value.empty() && std::isdigit(static_cast<unsigned char>(t.value[0])); }

// The file read token by token into the disc's runs.
class toc_parser {
public:
    toc_parser(const std::string &text, const file_finder &find, layout &out) : in_(text), find_(find), out_(out) {}

    // Reads the whole file; empty, or why it cannot be played.
    std::string parse() {
        for (token t = in_.next(); t.what != token::end; t = in_.next()) {
            std::string why = item(t);
            if (!why.empty()) return why;
            if (out_.extents.size() > most_extents) return "describes more than 10000 pieces of its disc";
            if (running_ > longest_disc_sectors) return "describes a disc longer than 1000 minutes";
        }
        std::string why = end_track();
        if (!why.empty()) return why;
        out_.leadout = static_cast<int>(running_);
        return check_layout(out_);
    }

private:
    // One keyword and what it takes.
    std::string item(const token &t) {
        if (t.what == token::open) return skip_block();
        if (t.what != token::word) return "has a stray string";
        const std::string &k = t.value;
        if (k == "CD_DA" || k == "CD_ROM" || k == "CD_ROM_XA" || k == "CD_I" || k == "TWO_CHANNEL_AUDIO" ||
            k == "FIFO_END")
            return {};
        if (k == "CATALOG" || k == "ISRC") return in_.next().what == token::text ? "" : "has a " + k + " without its text";
        if (k == "CD_TEXT") return in_.next().what == token::open ? skip_block() : "has a CD_TEXT without its block";
        if (k == "TRACK") return on_track();
        if (!track_) return "has " + k + " before its first TRACK";
        if (k == "NO") {
            const token what = in_.next();
            if (what.value == "COPY") track_->copy_permitted = false;
            else if (what.value == "PRE_EMPHASIS") track_->preemphasis = false;
            else return "has NO without COPY or PRE_EMPHASIS";
            return {};
        }
        if (k == "COPY") track_->copy_permitted = true;
        else if (k == "PRE_EMPHASIS") track_->preemphasis = true;
        else if (k == "FOUR_CHANNEL_AUDIO") track_->four_channel = true;
        else if (k == "SILENCE" || k == "ZERO") return on_silence(k == "ZERO");
        else if (k == "FILE" || k == "AUDIOFILE") return on_audio_file();
        else if (k == "DATAFILE") return on_data_file();
        else if (k == "START") return on_start();
        else if (k == "PREGAP") return on_pregap();
        else if (k == "INDEX") return is_length(in_.next()) ? "" : "has an INDEX without its position";
        else if (k == "FIFO") return "reads its data from a FIFO, which a disc image cannot";
        else return "has the unknown word " + k;
        return {};
    }

    // Passes over a { ... } block (CD-TEXT), nested to any depth.
    std::string skip_block() {
        for (long depth = 1; depth > 0;) {
            const token t = in_.next();
            if (t.what == token::end) return "has a block that does not end";
            if (t.what == token::open) ++depth;
            if (t.what == token::close) --depth;
        }
        return {};
    }

    // TRACK mode [RW | RW_RAW]: the track before ends here.
    std::string on_track() {
        std::string why = end_track();
        if (!why.empty()) return why;
        if (out_.tracks.size() >= 99) return "has more than 99 tracks";
        const std::string mode = in_.next().value;
        layout_track t;
        t.number = static_cast<int>(out_.tracks.size()) + 1;
        bool known = false;
        for (const track_mode &m : track_modes) {
            if (mode != m.name) continue;
            bytes_ = m.bytes;
            t.audio = m.audio;
            known = true;
        }
        if (!known) return "has a track of the unknown mode " + (mode.empty() ? std::string("(none)") : mode);
        const token sub = in_.peek();
        if (sub.what == token::word && (sub.value == "RW" || sub.value == "RW_RAW")) {
            in_.next();
            bytes_ += subchannel_bytes;
        }
        out_.tracks.push_back(t);
        track_ = &out_.tracks.back();
        track_base_ = running_;
        start_ = -1;
        return {};
    }

    // Where the track's INDEX 01 is when no START said it: its first sector.
    std::string end_track() {
        if (!track_) return {};
        if (start_ < 0) start_ = track_base_;
        if (start_ > running_) return "places the start of track " + std::to_string(track_->number) + " past its end";
        track_->start = static_cast<int>(start_);
        return {};
    }

    // A length: a position in sectors, or a count of `unit`-byte pieces made sectors of
    // `sector` bytes. -1 when it is neither.
    long long length_in(const token &t, long long unit, long long sector, long long &bytes) {
        if (!is_length(t)) return -1;
        const int msf = msf_sectors(t.value);
        if (msf >= 0) {
            bytes = msf * sector;
            return msf;
        }
        const long long n = count_of(t.value);
        if (n < 0 || n > static_cast<long long>(longest_disc_sectors) * 2352) return -1;
        bytes = n * unit;
        return bytes / sector;
    }

    // SILENCE length, ZERO [mode] [sub-channel mode] length.
    std::string on_silence(bool zero) {
        token t = in_.next();
        // ZERO's data mode and sub-channel mode, either or both.
        for (int words = 0; zero && words < 2 && t.what == token::word && !is_length(t); ++words) t = in_.next();
        long long bytes = 0;
        const long long sectors = length_in(t, 4, 2352, bytes);
        if (sectors < 0) return "has a SILENCE or ZERO without its length";
        add(sectors, -1, 0, 2352, false);
        return {};
    }

    // The optional #offset of a file entry, in bytes.
    long long offset_word() {
        const token t = in_.peek();
        if (t.what != token::word || t.value.empty() || t.value[0] != '#') return 0;
        in_.next();
        return count_of(t.value.substr(1));
    }

    // The file a FILE entry names, looked up; empty when found and usable.
    std::string look_up(const token &name, data_file &f) {
        if (name.what != token::text) return "has a file entry without the file's name in quotes";
        f = find_(name.value);
        if (!f.found) return "names the file " + name.value + ", which cannot be found";
        if (f.wave && !f.wave_problem.empty()) return "names the file " + name.value + ", " + f.wave_problem;
        return {};
    }

    // FILE / AUDIOFILE "name" [SWAP] [#offset] start [length]: samples of a raw or WAVE file.
    std::string on_audio_file() {
        const token name = in_.next();
        data_file f;
        std::string why = look_up(name, f);
        if (!why.empty()) return why;
        bool swap = false;
        if (in_.peek().value == "SWAP") {
            in_.next();
            swap = true;
        }
        const long long offset = offset_word();
        long long start_bytes = 0;
        if (offset < 0 || length_in(in_.next(), 4, 2352, start_bytes) < 0) return "has a FILE entry without its start";
        const long long base = (f.wave ? f.wave_data : 0) + offset + start_bytes;
        const long long available = (f.wave ? f.wave_data + f.wave_bytes : f.size) - base;
        return place_file(f, name.value, base, available, 4, 2352, !f.wave && !swap);
    }

    // DATAFILE "name" [#offset] [length]: the track's sectors as they stand.
    std::string on_data_file() {
        const token name = in_.next();
        data_file f;
        std::string why = look_up(name, f);
        if (!why.empty()) return why;
        const long long offset = offset_word();
        if (offset < 0) return "has a DATAFILE entry with a bad offset";
        return place_file(f, name.value, offset, f.size - offset, 1, bytes_, false);
    }

    // The run a file entry gives: the length that follows (in `unit`-byte pieces or a
    // position), or the rest of the file; refused when it lies outside the file.
    std::string place_file(const data_file &f, const std::string &name, long long base, long long available,
                           long long unit, int sector, bool big_endian) {
        long long bytes = 0;
        long long sectors = -1;
        if (is_length(in_.peek())) sectors = length_in(in_.next(), unit, sector, bytes);
        else if (available >= 0) sectors = available / sector, bytes = sectors * sector;
        if (available < 0 || sectors < 0 || bytes > available)
            return "places track " + std::to_string(track_->number) + " past the end of its data file " + name;
        add(sectors, file_index(out_, f.path), base, sector, big_endian);
        return {};
    }

    // START [position]: INDEX 01 here, or at that position from the track's first sector.
    std::string on_start() {
        if (is_length(in_.peek())) {
            const int at = msf_sectors(in_.next().value);
            if (at < 0) return "has a START that is not mm:ss:ff";
            start_ = track_base_ + at;
        } else {
            start_ = running_;
        }
        return {};
    }

    // PREGAP position: that much silence, then INDEX 01.
    std::string on_pregap() {
        const int length = msf_sectors(in_.next().value);
        if (length < 0) return "has a PREGAP that is not mm:ss:ff";
        add(length, -1, 0, 2352, false);
        start_ = running_;
        return {};
    }

    // Appends a run of the current track.
    void add(long long sectors, int file, long long offset, int sector, bool big_endian) {
        if (sectors <= 0 || running_ + sectors > longest_disc_sectors) {
            running_ += sectors > 0 ? sectors : 0;
            return;
        }
        extent e;
        e.first = static_cast<int>(running_);
        e.count = static_cast<int>(sectors);
        e.file = file;
        e.offset = offset;
        e.sector_bytes = sector;
        e.audio = track_->audio;
        e.big_endian = big_endian;
        out_.extents.push_back(e);
        running_ += sectors;
    }

    tokenizer in_;
    const file_finder &find_;
    layout &out_;
    layout_track *track_ = nullptr;  // the track being read (in out_.tracks, reserved)
    int bytes_ = 2352;               // bytes a sector of that track takes in a data file
    long long track_base_ = 0;
    long long start_ = -1;
    long long running_ = 0;
};

}  // namespace

std::string read_toc(const std::string &text, const file_finder &find, layout &out) {
    out = layout{};
    out.tracks.reserve(99);
    if (static_cast<long long>(text.size()) > longest_sheet_bytes) return "is too long to be the sheet of a disc";
    toc_parser p(text, find, out);
    return p.parse();
}

}  // namespace cdsheet
