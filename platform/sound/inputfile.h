// A sound file read for a decoder: through a buffer of its own, so that a decoder that scans
// junk one byte at a time costs one call and no system call per byte, and with the player's
// signal request looked at on every read, so that no scan keeps a requested signal waiting.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace inputfile {

// Junk both decoders pass over in search of a frame, in bytes: before the first frame (past the
// ID3v2 tags; a file with no frame in this stretch is no sound file and is reported at once),
// and anywhere after it (a longer damaged stretch ends the file, as its end would).
constexpr long FIRST_FRAME_SEARCH = 1L << 20;
constexpr long RESYNC_SEARCH = 16L << 20;

class reader {
public:
    reader() = default;
    ~reader();
    reader(const reader &) = delete;
    reader &operator=(const reader &) = delete;

    // Opens the file (the path goes through the DOS file-name layer) without waiting for a
    // FIFO's writer. False when it cannot be opened.
    bool open(const char *path);
    // Closes the file (nothing when none is open).
    void close();
    // Copies up to `size` bytes from the position into `out`; the count copied, 0 at the end,
    // -1 on a read error. At a signal request it leaves through the player's clean path
    // (wake::check_signal) and never returns.
    long read(void *out, std::size_t size);
    // Moves the position as lseek does (SEEK_SET, SEEK_CUR or SEEK_END, in bytes); the new
    // position from the start, or -1.
    off_t seek(off_t offset, int whence);
    // The file's size in bytes, -1 when unknown.
    long long size() const;

private:
    int fd_ = -1;
    unsigned char *buf_ = nullptr;  // BUFFER bytes read from the file at buf_start_
    off_t buf_start_ = 0;           // file offset of buf_[0]
    std::size_t buf_len_ = 0;       // valid bytes in buf_
    std::size_t buf_pos_ = 0;       // the position inside buf_
};

}  // namespace inputfile
