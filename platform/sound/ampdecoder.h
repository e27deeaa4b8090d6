// The decoding core of the LibAMP kit: an MPEG layer I/II/III file decoded by libmpg123 into
// signed 16-bit PCM at a chosen output rate, handed out in blocks of any size. It touches no
// sound output, so it also runs where there is no sound card (tests, benchmarks).
#pragma once

#include "platform/sound/inputfile.h"

#include <cstdint>
#include <vector>

struct mpg123_handle_struct;

namespace ampdecoder {

// What the first frame header of the file says.
struct stream_info {
    int rate = 0;      // sample rate of the file, Hz
    int channels = 0;  // 1 or 2
    int layer = 0;     // 1, 2 or 3
    int version = 0;   // MPEG version: 1, or 2 (also for MPEG 2.5)
    int bitrate = 0;   // kbit/s of the first frame
    int spf = 0;       // samples per frame (1152, 576 or 384)
};

class decoder {
public:
    // Makes the libmpg123 handle (quiet, junk skipped up to the limits of inputfile.h, exact seeks,
    // ID3v2 tags skipped without being parsed, the file read through inputfile::reader, so
    // that a signal request ends the player within a read of any scan). `ok()` tells whether
    // that worked.
    decoder();
    ~decoder();
    decoder(const decoder &) = delete;
    decoder &operator=(const decoder &) = delete;

    // True when the handle was made.
    bool ok() const { return handle_ != nullptr; }
    // Opens a file (the path goes through the DOS file-name layer) and reads its first frame
    // header. `out_rate` is the rate to decode to in Hz: 0 keeps the file's own rate, another
    // value resamples in the decoder. The channel count stays the file's. `loop` non-zero
    // starts the file again at its end. False, with nothing open, when the file cannot be
    // opened or holds no MPEG frame.
    bool open(const char *path, int out_rate, int loop);

    // Releases the open file (nothing when none is open).
    void close();
    // True while a file is open.
    bool is_open() const { return open_; }
    // Copies up to `frames` sample frames of signed 16-bit PCM (interleaved when stereo) into
    // `out`, decoding MPEG frames as needed; fewer only at the end of the file. The number of
    // frames copied.
    int read(int16_t *out, int frames);
    // True once the whole file has been decoded and handed out.
    bool ended() const { return ended_ && fifo_frames_ == 0; }
    // Output-rate sample index (from the start of the file) of the next frame `read` gives.
    long long position() const { return end_pos_ - fifo_frames_; }
    // The MPEG frame the decoder reads next.
    long long frame() const;
    // Moves the decoding position by `frames` MPEG frames (never before the first frame) and
    // drops the PCM decoded ahead. A position past the end ends the file.
    void seek_frames_rel(long long frames);
    // Stream values of the open file.
    const stream_info &info() const { return info_; }
    // Output rate in Hz and channel count of what `read` gives.
    int out_rate() const { return out_rate_; }
    int channels() const { return info_.channels; }

private:
    bool decode_more();
    bool open_input(const char *path);

    mpg123_handle_struct *handle_ = nullptr;
    inputfile::reader input_;
    bool open_ = false;
    bool ended_ = false;
    int loop_ = 0;
    bool played_since_loop_ = false;  // audio came since the last start of the file
    bool restart_ = false;            // start the file again at the next decode
    int out_rate_ = 0;
    stream_info info_;
    std::vector<int16_t> fifo_;  // decoded PCM not yet handed out, from fifo_start_
    int fifo_start_ = 0;         // first frame of fifo_ still to hand out
    int fifo_frames_ = 0;        // frames in fifo_ still to hand out
    long long end_pos_ = 0;      // output sample index just after the last decoded frame
};

}  // namespace ampdecoder
