// Disc images: the data files a CUE sheet or TOC file names, and opening the image so that
// libcdio reads the file the sheet names, wherever the player was started from.
#include "platform/cdrom/cdsheet.h"

#include "platform/system/dosfs.h"
#include "platform/console/textsafe.h"

#include <cdio/cdio.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cdsheet {

namespace {

// A sheet is a small text; anything larger is no sheet of a disc.
constexpr std::streamsize longest_sheet = 1 << 20;

// The text of the file, or "" when it cannot be read.
std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(static_cast<size_t>(longest_sheet), '\0');
    in.read(text.data(), longest_sheet);
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The first word of `line` from `at` on (blanks skipped); `at` moves past it.
std::string word(const std::string &line, size_t &at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    return line.substr(start, at - start);
}

// The file name after a FILE keyword: the quoted text, or, unquoted, the words up to the last
// one (a CUE sheet's FILE line ends with the file's type), or the only word.
std::string file_name(const std::string &line, size_t at, kind k) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '"') {
        const size_t end = line.find('"', at + 1);
        return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
    }
    std::string rest = line.substr(at);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    const size_t last = rest.find_last_of(" \t");
    if (k == cue && last != std::string::npos) rest.resize(last);
    else if (k == toc && last != std::string::npos) rest.resize(rest.find_first_of(" \t"));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    return rest;
}

// The directory part of `path` ("." when it has none).
std::string directory_of(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Says, once per run, why the image cannot be played.
void report(const std::string &text) {
    static std::string said;
    if (said == text) return;
    said = text;
    std::printf("%s\n", textsafe::printable(text.c_str()).c_str());
    std::fflush(stdout);
}

// A private directory holding "disc.cue" for the sheet and "disc.bin" for its data file, so
// that libcdio's BIN/CUE driver finds the file the sheet names. The links go as soon as the
// image is open (libcdio keeps the data file open).
CdIo_t *open_cue_through_links(const std::string &sheet, const std::string &data) {
    std::error_code ec;
    std::string dir = (std::filesystem::temp_directory_path(ec) / "vorn-disc-XXXXXX").string();
    if (ec || !::mkdtemp(dir.data())) return nullptr;
    const std::string cue_link = dir + "/disc.cue", bin_link = dir + "/disc.bin";
    CdIo_t *p = nullptr;
    const std::string sheet_abs = std::filesystem::absolute(sheet, ec).string();
    const std::string data_abs = std::filesystem::absolute(data, ec).string();
    if (::symlink(sheet_abs.c_str(), cue_link.c_str()) == 0 && ::symlink(data_abs.c_str(), bin_link.c_str()) == 0)
        p = cdio_open(cue_link.c_str(), DRIVER_BINCUE);
    ::unlink(cue_link.c_str());
    ::unlink(bin_link.c_str());
    ::rmdir(dir.c_str());
    return p;
}

// Opens a TOC file with the working directory set to the TOC file's own, where its relative
// file names are; libcdio opens the data files at once, and the directory is put back.
CdIo_t *open_toc_in_its_directory(const std::string &sheet) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(sheet, ec);
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ec || here < 0 || ::chdir(abs.parent_path().c_str()) != 0) {
        if (here >= 0) ::close(here);
        return cdio_open(sheet.c_str(), DRIVER_CDRDAO);
    }
    CdIo_t *p = cdio_open(abs.c_str(), DRIVER_CDRDAO);
    if (::fchdir(here) != 0) {
        // The old directory went away meanwhile: stay where the image is.
    }
    ::close(here);
    return p;
}

}  // namespace

kind kind_of(const std::string &path) {
    const char *ext = dosfs::get_extension(path.c_str());
    if (dosfs::iequal(ext, "cue")) return cue;
    if (dosfs::iequal(ext, "toc")) return toc;
    return other;
}

std::vector<std::string> files(const std::string &text, kind k) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        first = false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t at = 0;
        const std::string keyword = word(line, at);
        const bool names_file = dosfs::iequal(keyword.c_str(), "FILE") ||
                                (k == toc && (keyword == "AUDIOFILE" || keyword == "DATAFILE"));
        if (!names_file) continue;
        std::string name = file_name(line, at, k);
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

std::string beside(const std::string &sheet, const std::string &name) {
    const bool from_root = !name.empty() && (name[0] == '/' || name[0] == '\\' ||
                                             (name.size() > 1 && name[1] == ':'));
    const std::string path = from_root ? name : directory_of(sheet) + "/" + name;
    const std::string resolved = dosfs::resolve(path.c_str());
    if (dosfs::exists(resolved.c_str())) return resolved;
    // A sheet made on another machine may name the file where it was there ("C:\Rips\a.bin",
    // "../old/a.bin"): the file of that name beside the sheet stands for it.
    const std::string here = dosfs::resolve((directory_of(sheet) + "/" + dosfs::get_filename(name.c_str())).c_str());
    return dosfs::exists(here.c_str()) ? here : resolved;
}

// A sheet whose data file is one file goes to libcdio so that it reads that file; a sheet of
// several files, or of a missing one, is reported; anything else is tried with each of
// libcdio's image drivers.
_CdIo *open_image(const std::string &path) {
    const kind k = kind_of(path);
    if (k == other) {
        for (driver_id_t d : {DRIVER_BINCUE, DRIVER_CDRDAO, DRIVER_NRG}) {
            if (!cdio_have_driver(d)) continue;
            if (CdIo_t *p = cdio_open(path.c_str(), d)) return p;
        }
        return nullptr;
    }
    const std::vector<std::string> named = files(read_text(path), k);
    if (named.size() > 1) {
        report("The disc image " + path + " keeps its tracks in " + std::to_string(named.size()) +
               " files; vorn plays images whose tracks are all in one file.");
        return nullptr;
    }
    if (named.empty()) return cdio_open(path.c_str(), k == cue ? DRIVER_BINCUE : DRIVER_CDRDAO);
    const std::string data = beside(path, named[0]);
    if (!dosfs::exists(data.c_str())) {
        report("The disc image " + path + " names the file " + named[0] + ", which cannot be found.");
        return nullptr;
    }
    if (k == toc) return open_toc_in_its_directory(path);
    if (CdIo_t *p = open_cue_through_links(path, data)) return p;
    return cdio_open(path.c_str(), DRIVER_BINCUE);
}

}  // namespace cdsheet
