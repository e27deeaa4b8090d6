// Folders opened once and names checked on their descriptors.
#include "platform/system/dosfs_index.h"

#include "platform/system/dosfs.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dosfs {

namespace {

// Folders kept open at most: past that the oldest is closed (a playlist names many files of
// few folders; this bounds the descriptors held).
constexpr std::size_t max_folders = 256;

// The name with its ASCII capitals folded to lower case.
std::string folded(const char *name) {
    std::string out(name);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// What `name` is in the folder `fd`, a symbolic link followed: 1 a plain file, 0 anything
// else, -1 nothing of that name (errno ENOENT).
int kind_at(int fd, const char *name) {
    struct stat st;
    if (::fstatat(fd, name, &st, 0) == 0) return S_ISREG(st.st_mode) ? 1 : 0;
    return errno == ENOENT ? -1 : 0;
}

// Reads the names of the folder `fd` into `names` (the first of several foldings stays).
void list_folder(int fd, std::unordered_map<std::string, std::pair<std::string, unsigned char>> &names) {
    const int copy = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return;
    DIR *d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    while (struct dirent *e = ::readdir(d)) names.emplace(folded(e->d_name), std::make_pair(std::string(e->d_name), e->d_type));
    ::closedir(d);
}

}  // namespace

// Closes every folder.
void folder_index::clear() {
    for (auto &f : folders_)
        if (f.second.fd >= 0) ::close(f.second.fd);
    folders_.clear();
    opened_.clear();
    last_dir_ = nullptr;
    last_ = nullptr;
}

// The folder asked last answers at once; a new one is resolved and opened, the oldest closed
// when too many are open.
folder_index::folder *folder_index::find(const std::string &dir) {
    if (last_ && *last_dir_ == dir) return last_;
    auto it = folders_.find(dir);
    if (it == folders_.end()) {
        const std::string where = dir.empty() ? std::string(".") : resolve(dir.c_str());
        // O_PATH: a folder that may be searched but not read still answers for its names.
        const int fd = ::open(where.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) return nullptr;
        if (folders_.size() >= max_folders) {
            auto oldest = folders_.find(opened_.front());
            if (oldest->second.fd >= 0) ::close(oldest->second.fd);
            folders_.erase(oldest);
            opened_.pop_front();
        }
        it = folders_.emplace(dir, folder{}).first;
        it->second.fd = fd;
        opened_.push_back(dir);
    }
    last_dir_ = &it->first;
    last_ = &it->second;
    return last_;
}

// Splits the path at its last separator (or after a drive), then asks the folder.
bool folder_index::exists(const char *path) {
    if (!path || !*path) return false;
    const char *name = get_filename(path);
    // A drive's colon ends the directory part only as the second character; a name that
    // holds one elsewhere, and "." or "..", take the plain way.
    const std::size_t dir_length = static_cast<std::size_t>(name - path);
    const bool drive_only = dir_length == 2 && path[1] == ':';
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
        (dir_length > 0 && path[dir_length - 1] == ':' && !drive_only))
        return dosfs::exists(path);
    folder *f = find(std::string(path, dir_length));
    if (!f) return dosfs::exists(path);
    if (f->fd < 0) return false;
    const int exact = kind_at(f->fd, name);
    if (exact >= 0) return exact == 1;
    if (!f->listed) {
        list_folder(f->fd, f->names);
        f->listed = true;
    }
    auto it = f->names.find(folded(name));
    if (it == f->names.end() || it->second.first == name) return false;
    const unsigned char type = it->second.second;
    if (type == DT_REG) return true;
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    return kind_at(f->fd, it->second.first.c_str()) == 1;
}

}  // namespace dosfs
