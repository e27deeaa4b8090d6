// Whole-file replacement through a temporary file, fsync and rename.
#include "platform/system/atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {

namespace {

// Tries to take the temporary file for 1 second at most before another writer counts as
// stuck (a second player started at the same moment holds it only while it writes).
constexpr int lock_attempts = 100;
constexpr useconds_t lock_wait_us = 10000;

// "<step>: <reason>" for the errno of the step that failed.
std::string reason(const char *step, int err) { return std::string(step) + ": " + std::strerror(err); }

// Writes all of `text` to `fd`, going on after short writes and interruptions. 0, or the
// errno of the write that failed.
int write_all(int fd, const std::string &text) {
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Opens and locks the temporary file. A file that another writer renamed or removed between
// our open and our lock is not ours any more: open it again. -1 with `error` set on failure.
int open_locked(const std::string &tmp, std::string &error) {
    for (int attempt = 0; attempt < lock_attempts; ++attempt) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            error = reason("open", errno);
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err != EWOULDBLOCK && err != EINTR) {
                error = reason("lock", err);
                return -1;
            }
            ::usleep(lock_wait_us);
            continue;
        }
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::stat(tmp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    error = reason("lock", EWOULDBLOCK);
    return -1;
}

// Flushes the folder that holds `file`, so that the rename itself is on the disk.
void sync_folder(const std::string &file) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot flush a folder; the file itself is flushed
    ::close(fd);
}

// The file that `path` names, a symbolic link followed.
std::string target_of(const std::string &path) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) return real;
    return path;
}

}  // namespace

// Reads the file in one go through its descriptor.
bool read(const std::string &path, std::string &text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            text.clear();
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// "<the file>.tmp" beside the real file.
std::string temporary_for(const std::string &path) { return target_of(path) + ".tmp"; }

// Writes, flushes and renames; on a failure the temporary file goes and the old file stays.
bool replace(const std::string &path, const std::string &text, std::string &error) {
    const std::string target = target_of(path);
    const std::string tmp = target + ".tmp";
    int fd = open_locked(tmp, error);
    if (fd < 0) return false;

    // Fails with the errno of the step; the temporary file is removed while it is still ours.
    auto fail = [&](const char *step, int err) {
        error = reason(step, err);
        ::unlink(tmp.c_str());
        ::close(fd);
        return false;
    };
    if (::ftruncate(fd, 0) != 0) return fail("truncate", errno);
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        // The new file keeps the old one's mode, and its owner where the writer may give it
        // away (otherwise it is the writer's).
        ::fchmod(fd, old.st_mode & 07777);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    if (int err = write_all(fd, text)) return fail("write", err);
    if (::fsync(fd) != 0) return fail("fsync", errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("rename", errno);
    sync_folder(target);
    ::close(fd);  // the data was flushed before the rename: closing cannot cut the file
    return true;
}

}  // namespace atomicfile
