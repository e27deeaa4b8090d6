// The buffered sound-file reader of the decoders, over a plain descriptor.
#include "platform/sound/inputfile.h"

#include "platform/system/dosfs.h"
#include "platform/system/wake.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace inputfile {
namespace {

constexpr std::size_t BUFFER = 64 * 1024;

}  // namespace

// Closes the file and frees the buffer.
reader::~reader() {
    close();
    delete[] buf_;
}

// Opens non-blocking (a FIFO without a writer then reads as empty instead of waiting), then
// goes back to blocking reads.
bool reader::open(const char *path) {
    close();
    if (!path) return false;
    const std::string real = dosfs::resolve(path);
    fd_ = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    const int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    if (!buf_) buf_ = new unsigned char[BUFFER];
    buf_start_ = 0;
    buf_len_ = buf_pos_ = 0;
    return true;
}

// Closes the descriptor; the buffer stays for the next file.
void reader::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buf_len_ = buf_pos_ = 0;
}

// Copies from the buffer, refilling it with one read of the file when it is used up.
long reader::read(void *out, std::size_t size) {
    wake::check_signal();
    if (fd_ < 0) return -1;
    auto *dst = static_cast<unsigned char *>(out);
    std::size_t got = 0;
    while (got < size) {
        if (buf_pos_ == buf_len_) {
            const off_t next = buf_start_ + static_cast<off_t>(buf_len_);
            ssize_t n;
            do n = ::read(fd_, buf_, BUFFER);
            while (n < 0 && errno == EINTR && (wake::check_signal(), true));
            if (n < 0) return got > 0 ? static_cast<long>(got) : -1;
            if (n == 0) break;
            buf_start_ = next;
            buf_len_ = static_cast<std::size_t>(n);
            buf_pos_ = 0;
        }
        const std::size_t take = std::min(size - got, buf_len_ - buf_pos_);
        std::memcpy(dst + got, buf_ + buf_pos_, take);
        buf_pos_ += take;
        got += take;
    }
    return static_cast<long>(got);
}

// A position inside the buffer moves there; any other one empties the buffer and moves the
// descriptor.
off_t reader::seek(off_t offset, int whence) {
    if (fd_ < 0) return -1;
    const off_t here = buf_start_ + static_cast<off_t>(buf_pos_);
    off_t target;
    if (whence == SEEK_SET) target = offset;
    else if (whence == SEEK_CUR) target = here + offset;
    else if (whence == SEEK_END) {
        const long long total = size();
        if (total < 0) return -1;
        target = static_cast<off_t>(total) + offset;
    } else return -1;
    if (target < 0) return -1;
    if (target >= buf_start_ && target <= buf_start_ + static_cast<off_t>(buf_len_)) {
        buf_pos_ = static_cast<std::size_t>(target - buf_start_);
        return target;
    }
    if (lseek(fd_, target, SEEK_SET) < 0) return -1;
    buf_start_ = target;
    buf_len_ = buf_pos_ = 0;
    return target;
}

// The size of a plain file; a FIFO or a device has none.
long long reader::size() const {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

}  // namespace inputfile
