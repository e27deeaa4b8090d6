// libmpg123 behind the LibAMP kit: one handle, files opened at a fixed output format, PCM
// handed out through a small buffer that holds what one MPEG frame decodes to.
#include "platform/sound/ampdecoder.h"

#include "platform/system/dosfs.h"

#include <algorithm>
#include <cstring>
#include <mpg123.h>

namespace ampdecoder {

namespace {

// libmpg123 wants one library set-up before the first handle.
bool library_ready() {
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// libmpg123's read call, over the decoder's reader.
ssize_t input_read(void *reader, void *out, size_t size) {
    return static_cast<inputfile::reader *>(reader)->read(out, size);
}
// libmpg123's seek call, over the decoder's reader.
off_t input_seek(void *reader, off_t offset, int whence) {
    return static_cast<inputfile::reader *>(reader)->seek(offset, whence);
}
// libmpg123's clean-up at mpg123_close: the reader's file is closed.
void input_close(void *reader) { static_cast<inputfile::reader *>(reader)->close(); }

}  // namespace

// Makes the handle with the settings every file is decoded with.
decoder::decoder() {
    if (!library_ready()) return;
    int err = MPG123_OK;
    handle_ = mpg123_new(nullptr, &err);
    if (!handle_) return;
    // No printouts on stderr; ID3v2 tags skipped unread (a tag that claims 200 MB costs
    // nothing); seeks exact, never guessed. The junk skipped to find a frame is set at each
    // open: libmpg123 passes over it one byte at a time, so it reads through the buffered
    // reader.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
    mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_FUZZY, 0.0);
    if (mpg123_replace_reader_handle(handle_, input_read, input_seek, input_close) != MPG123_OK) {
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
}

// Opens the file through the reader for libmpg123, which closes it again at mpg123_close.
bool decoder::open_input(const char *path) {
    if (!input_.open(path)) return false;
    if (mpg123_open_handle(handle_, &input_) == MPG123_OK) return true;
    input_.close();
    return false;
}

// Closes the file and deletes the handle.
decoder::~decoder() {
    close();
    if (handle_) mpg123_delete(handle_);
}

// Opens the file once to learn its format, then again with the output format fixed to the
// file's channel count and the wanted rate, so that every later frame (also one whose header
// differs after a damaged stretch) comes out in the same format.
bool decoder::open(const char *path, int out_rate, int loop) {
    close();
    if (!handle_ || !path) return false;
    if (!dosfs::exists(path)) return false;

    // The first frame must come within FIRST_FRAME_SEARCH bytes; after it a damaged stretch
    // up to RESYNC_SEARCH is passed over and the track plays on.
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, inputfile::FIRST_FRAME_SEARCH, 0.0);
    mpg123_format_all(handle_);
    if (!open_input(path)) return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2)) {
        mpg123_close(handle_);
        return false;
    }
    mpg123_frameinfo mi{};
    mpg123_info(handle_, &mi);
    stream_info info;
    info.rate = static_cast<int>(rate);
    info.channels = channels;
    info.layer = mi.layer;
    info.version = mi.version == MPG123_1_0 ? 1 : 2;
    info.bitrate = mi.bitrate;
    info.spf = mpg123_spf(handle_);
    mpg123_close(handle_);

    long want = out_rate > 0 ? out_rate : rate;
    for (int attempt = 0; attempt < 2; ++attempt) {
        mpg123_format_none(handle_);
        mpg123_format(handle_, want, channels, MPG123_ENC_SIGNED_16);
        if (open_input(path)) {
            long r = 0;
            int c = 0, e = 0;
            if (mpg123_getformat(handle_, &r, &c, &e) == MPG123_OK && r == want && c == channels &&
                e == MPG123_ENC_SIGNED_16)
                break;
            mpg123_close(handle_);
        }
        if (attempt == 1 || want == rate) return false;
        want = rate;  // this libmpg123 cannot resample: play at the file's own rate
    }

    mpg123_param(handle_, MPG123_RESYNC_LIMIT, inputfile::RESYNC_SEARCH, 0.0);
    info_ = info;
    out_rate_ = static_cast<int>(want);
    loop_ = loop;
    played_since_loop_ = false;
    restart_ = false;
    const size_t block = std::max<size_t>(mpg123_outblock(handle_), 4608 * 4);
    fifo_.assign(block / sizeof(int16_t), 0);
    fifo_start_ = fifo_frames_ = 0;
    end_pos_ = 0;
    ended_ = false;
    open_ = true;
    return true;
}

// Releases the open file; the handle stays for the next one.
void decoder::close() {
    if (open_) mpg123_close(handle_);
    open_ = false;
    ended_ = false;
    fifo_start_ = fifo_frames_ = 0;
}

// The MPEG frame libmpg123 decodes next.
long long decoder::frame() const {
    return open_ ? static_cast<long long>(mpg123_tellframe(handle_)) : 0;
}

// Decodes the next MPEG frame into the (empty) buffer. False once nothing more will come.
bool decoder::decode_more() {
    if (!open_ || ended_) return false;
    for (int tries = 0; tries < 3; ++tries) {
        if (restart_) {
            // A looping file starts again after its last frame was handed out.
            restart_ = false;
            played_since_loop_ = false;
            if (mpg123_seek_frame(handle_, 0, SEEK_SET) < 0) break;
        }
        off_t num = 0;
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        const int ret = mpg123_decode_frame(handle_, &num, &audio, &bytes);
        // The DONE result can carry the last bytes of the file: they are kept like any other.
        if (audio && bytes > 0 && (ret == MPG123_OK || ret == MPG123_DONE || ret == MPG123_NEW_FORMAT)) {
            const size_t values = bytes / sizeof(int16_t);
            if (values > fifo_.size()) fifo_.resize(values);  // never for a sound file
            std::memcpy(fifo_.data(), audio, values * sizeof(int16_t));
            fifo_start_ = 0;
            fifo_frames_ = static_cast<int>(values) / info_.channels;
            if (fifo_frames_ > 0) played_since_loop_ = true;
        }
        end_pos_ = static_cast<long long>(mpg123_tell(handle_));
        if (ret == MPG123_OK || ret == MPG123_NEW_FORMAT) return true;
        if (ret == MPG123_DONE && loop_ && played_since_loop_) {
            restart_ = true;
            if (fifo_frames_ > 0) return true;
            continue;
        }
        break;  // the end of the file, or an error that ends it
    }
    ended_ = true;
    return fifo_frames_ > 0;
}

// Hands out what waits in the buffer, decoding further frames until `frames` are given
// or the file ends.
int decoder::read(int16_t *out, int frames) {
    int got = 0;
    const int ch = info_.channels;
    while (got < frames) {
        if (fifo_frames_ > 0) {
            const int take = std::min(fifo_frames_, frames - got);
            std::memcpy(out + static_cast<size_t>(got) * ch, fifo_.data() + static_cast<size_t>(fifo_start_) * ch,
                        static_cast<size_t>(take) * ch * sizeof(int16_t));
            fifo_start_ += take;
            fifo_frames_ -= take;
            got += take;
            continue;
        }
        if (!decode_more()) break;
    }
    return got;
}

// An exact seek to a frame counted from the decoding position, clamped at the first frame.
void decoder::seek_frames_rel(long long frames) {
    if (!open_) return;
    long long target = static_cast<long long>(mpg123_tellframe(handle_)) + frames;
    if (target < 0) target = 0;
    fifo_start_ = fifo_frames_ = 0;
    ended_ = false;
    restart_ = false;
    if (mpg123_seek_frame(handle_, static_cast<off_t>(target), SEEK_SET) < 0) ended_ = true;
    end_pos_ = static_cast<long long>(mpg123_tell(handle_));
}

}  // namespace ampdecoder
