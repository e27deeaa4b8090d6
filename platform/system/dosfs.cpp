// File names with DOS semantics on a Linux file system: separators, drive letters and
// letter case are translated when a file is reached; the names themselves are never changed.
#include "platform/system/dosfs.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <unordered_map>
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

// The name with its ASCII letters folded to lower case: the key a name is looked up by.
std::string folded(const std::string &name) {
    std::string out(name);
    for (char &c : out) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return out;
}

// A directory's timestamps can lag the clock by a tick of the kernel's coarse clock (a few
// milliseconds); a listing read this long after the directory last changed is settled: any
// later change gives the directory another modification time.
constexpr long long settle_ns = 20'000'000;

// Nanoseconds of a timespec.
long long ns_of(const struct timespec &t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

// The names of one directory as last read, looked up by their folded form (the first name in
// readdir order for each), with what identifies the directory's state (device, inode,
// modification time) when it was read.
struct listing {
    std::string dir;
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime = {};
    bool settled = false;  // read settle_ns or more after the directory's last change
    std::unordered_map<std::string, std::string> names;
};

// The directories read last. A playlist names many files of few directories, and reading a
// directory costs far more than a stat of it, so each is read again only when it changed.
constexpr std::size_t cached_dirs = 16;
std::vector<listing> cache;
std::size_t next_slot = 0;
std::mutex cache_lock;

// True when the listing was read from the directory in the state `st` describes.
bool same_state(const listing &l, const struct stat &st) {
    return l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
           l.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// The first name of the listing equal to `name` without regard to case; empty when none.
std::string find_in(const listing &l, const std::string &name) {
    auto it = l.names.find(folded(name));
    return it == l.names.end() ? std::string() : it->second;
}

// The first entry of directory `dir` whose name equals `name` without regard to case;
// empty when there is none or the directory cannot be read. Each directory is read once per
// change: a remembered listing answers while the directory has not changed since it was
// read (a file created, removed or renamed in it changes its modification time), for a hit
// when the name it gives still exists, for a miss when the listing is settled. Otherwise the
// directory is read afresh, so that a change within one tick of the file system's clock is
// seen as well.
std::string match_in(const std::string &dir, const std::string &name) {
    const std::string where = dir.empty() ? "." : dir;
    struct stat st;
    if (::stat(where.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();

    std::lock_guard<std::mutex> hold(cache_lock);
    for (const listing &l : cache) {
        if (l.dir != where || !same_state(l, st)) continue;
        std::string m = find_in(l, name);
        if (m.empty() ? l.settled : present(dir + m)) return m;
        break;
    }

    listing fresh;
    fresh.dir = where;
    fresh.dev = st.st_dev;
    fresh.ino = st.st_ino;
    fresh.mtime = st.st_mtim;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    fresh.settled = ns_of(now) - ns_of(st.st_mtim) >= settle_ns;
    DIR *d = ::opendir(where.c_str());
    if (!d) return std::string();
    while (struct dirent *e = ::readdir(d)) {
        std::string n(e->d_name);
        fresh.names.emplace(folded(n), n);  // the first of several foldings stays
    }
    ::closedir(d);
    std::string m = find_in(fresh, name);

    for (listing &l : cache)
        if (l.dir == where) {
            l = std::move(fresh);
            return m;
        }
    if (cache.size() < cached_dirs) {
        cache.push_back(std::move(fresh));
    } else {
        cache[next_slot] = std::move(fresh);
        next_slot = (next_slot + 1) % cached_dirs;
    }
    return m;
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

// Stats the resolved path for its device and inode.
bool identify(const char *path, file_id &id) {
    struct stat st;
    std::string r = resolve(path);
    if (r.empty() || ::stat(r.c_str(), &st) != 0) return false;
    id.dev = static_cast<unsigned long long>(st.st_dev);
    id.ino = static_cast<unsigned long long>(st.st_ino);
    return true;
}

// Opens the resolved path. A file opened to be read only is opened without waiting and then
// read as usual, so that a FIFO nobody writes to reads as empty instead of holding the
// player in open(), deaf to Ctrl+C and SIGTERM.
std::FILE *open(const char *path, const char *mode) {
    std::string r = resolve(path);
    if (r.empty()) return nullptr;
    if (mode[0] != 'r' || std::strchr(mode, '+')) return std::fopen(r.c_str(), mode);
    const int fd = ::open(r.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE *f = ::fdopen(fd, mode);
    if (!f) ::close(fd);
    return f;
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
