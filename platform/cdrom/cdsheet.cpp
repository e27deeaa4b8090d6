// Disc images: the data files a CUE sheet or TOC file names and where they are, the one line
// that says why an image cannot be played, and the images left to libcdio (NRG).
#include "platform/cdrom/cdsheet.h"

#include "platform/cdrom/nrgcheck.h"
#include "platform/cdrom/sheetimage.h"
#include "platform/system/dosfs.h"
#include "platform/console/textsafe.h"

#include <cdio/cdio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace cdsheet {

namespace {

// The directory part of `path` ("." when it has none).
std::string directory_of(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Says, once per run, why the image cannot be played.
void report(const std::string &text) {
    static std::string said;
    if (said == text) return;
    said = text;
    std::printf("%s\n", textsafe::printable(text.c_str()).c_str());
    std::fflush(stdout);
}

kind kind_of(const std::string &path) {
    const char *ext = dosfs::get_extension(path.c_str());
    if (dosfs::iequal(ext, "cue")) return cue;
    if (dosfs::iequal(ext, "toc")) return toc;
    return other;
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

// A file that is no sheet: an NRG image whose chunks hold together goes to libcdio's NRG
// driver; one that lies about them is refused before libcdio sees it.
_CdIo *open_image(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    const uint64_t size = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    const byte_reader read = [fd](uint64_t at, void *out, size_t n) {
        return at <= static_cast<uint64_t>(INT64_MAX) && read_at(fd, static_cast<long long>(at), out, n);
    };
    std::string why;
    const nrg_verdict v = check_nrg(size, read, why);
    ::close(fd);
    if (v == nrg_verdict::refused) report("The disc image " + path + " " + why + ".");
    if (v != nrg_verdict::sound || !cdio_have_driver(DRIVER_NRG)) return nullptr;
    return cdio_open(path.c_str(), DRIVER_NRG);
}

std::string sheet_for(const std::string &path) {
    if (kind_of(path) != other) return path;
    const std::string name = dosfs::get_filename(path.c_str());
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dosfs::iequal(dosfs::get_extension(path.c_str()), "nrg")) return {};
    const std::string cue = beside(path, name.substr(0, dot) + ".cue");
    return dosfs::exists(cue.c_str()) ? cue : std::string();
}

}  // namespace cdsheet
