// File names with DOS semantics on a Linux file system: separators, drive letters and
// letter case are translated when a file is reached; the names themselves are never changed.
#include "platform/dosfs.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace dosfs {

namespace {

// Folds an ASCII capital to lower case; other bytes stay as they are.
inline unsigned char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// True when `path` names anything that stat can reach.
bool present(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The DOS path with its drive dropped and every backslash turned into a slash. `rooted` is
// set when the path starts at the root (a drive letter or a leading separator).
std::string translate(const char *path, bool &rooted) {
    rooted = false;
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':') {
        rooted = true;
        path += 2;
    }
    std::string out = rooted ? "/" : "";
    for (const char *p = path; *p; ++p) out += (*p == '\\') ? '/' : *p;
    if (!out.empty() && out[0] == '/') rooted = true;
    return out;
}

// The first entry of directory `dir` whose name equals `name` without regard to case;
// empty when there is none or the directory cannot be read.
std::string match_in(const std::string &dir, const std::string &name) {
    DIR *d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::string();
    std::string found;
    while (struct dirent *e = ::readdir(d)) {
        if (iequal(e->d_name, name.c_str())) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

// Compares two texts byte by byte with ASCII letters folded to lower case.
bool iequal(const char *a, const char *b) {
    for (;; ++a, ++b) {
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b)))
            return false;
        if (!*a) return true;
    }
}

// Translates the path and, when it does not exist as written, walks it component by
// component, taking the exact name where it exists and else the first case-insensitive
// match of the directory. The walk stops matching at the first component that has neither.
std::string resolve(const char *path) {
    if (!path) return std::string();
    bool rooted;
    std::string t = translate(path, rooted);
    if (t.empty() || present(t)) return t;

    std::vector<std::string> parts;
    size_t i = 0;
    while (i < t.size()) {
        size_t j = t.find('/', i);
        if (j == std::string::npos) j = t.size();
        if (j > i) parts.push_back(t.substr(i, j - i));
        i = j + 1;
    }
    const bool trailing = t.back() == '/';

    std::string cur = rooted ? "/" : "";
    bool matching = true;
    for (size_t k = 0; k < parts.size(); ++k) {
        std::string name = parts[k];
        if (matching && name != "." && name != ".." && !present(cur + name)) {
            std::string m = match_in(cur, name);
            if (m.empty())
                matching = false;
            else
                name = m;
        }
        cur += name;
        if (k + 1 < parts.size() || trailing) cur += '/';
    }
    return cur;
}

// Stats the resolved path and accepts regular files only.
bool exists(const char *path) {
    struct stat st;
    std::string r = resolve(path);
    return !r.empty() && ::stat(r.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Stats the resolved path for its size.
long long file_size(const char *path) {
    struct stat st;
    std::string r = resolve(path);
    if (r.empty() || ::stat(r.c_str(), &st) != 0) return 0;
    return static_cast<long long>(st.st_size);
}

// Opens the resolved path.
std::FILE *open(const char *path, const char *mode) {
    std::string r = resolve(path);
    if (r.empty()) return nullptr;
    return std::fopen(r.c_str(), mode);
}

// Finds the text after the last backslash, slash or colon.
const char *get_filename(const char *path) {
    const char *p = path;
    for (const char *s = path; *s; ++s)
        if (*s == '/' || *s == '\\' || *s == ':') p = s + 1;
    return p;
}

// Finds the text after the last dot of the file-name part.
const char *get_extension(const char *path) {
    const char *name = get_filename(path);
    const char *dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name + std::strlen(name);
}

// Resolves the path and copies the last component of what was found on disk.
bool long_name(const char *path, char *out, int size) {
    if (!out || size < 1) return false;
    std::string r = resolve(path);
    if (r.empty() || !present(r)) return false;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    size_t slash = r.rfind('/');
    std::string name = (slash == std::string::npos) ? r : r.substr(slash + 1);
    std::snprintf(out, static_cast<size_t>(size), "%s", name.c_str());
    return true;
}

}  // namespace dosfs
