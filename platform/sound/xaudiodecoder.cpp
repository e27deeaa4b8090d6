// The XAudio kit's decoding core over libmad and soxr: MPEG frames are decoded one by one,
// brought to stereo and to 44100 Hz, and queued in a FIFO from which every decode call takes
// 1152 frames.
#include "platform/sound/xaudiodecoder.h"

#include "platform/sound/inputfile.h"
#include "platform/system/dosfs.h"
#include "platform/system/wake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mad.h>
#include <new>
#include <soxr.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr long INPUT_SIZE = 64 * 1024;   // bytes read from the input at a time
constexpr int FIFO_FRAMES = 32768;       // converted stereo frames waiting to be handed out
constexpr int MAX_FRAME_SAMPLES = 1152;  // samples per channel of one MPEG frame, at most
// Good frames at another rate that must follow one another before they count as a change
// of rate inside the file; fewer are a false sync inside junk and are passed over.
constexpr int RATE_CHANGE_FRAMES = 3;

// ---- the file input module -------------------------------------------------------------

// The file module takes every name.
bool file_accepts(const char *) { return true; }

// Opens a file through the DOS file-name layer.
void *file_open(const char *name) { return dosfs::open(name, "rb"); }

// Reads bytes from the file.
long file_read(void *handle, unsigned char *buffer, long size) {
    return static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE *>(handle)));
}

// Moves to a byte offset of the file.
int file_seek(void *handle, long long offset) {
    return fseeko(static_cast<std::FILE *>(handle), static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : -1;
}

// The file's size in bytes.
long long file_size(void *handle) {
    struct stat st {};
    if (fstat(fileno(static_cast<std::FILE *>(handle)), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

// Closes the file.
void file_close(void *handle) { std::fclose(static_cast<std::FILE *>(handle)); }

// A libmad sample as a signed 16-bit value, rounded and clipped.
inline int16_t to_s16(mad_fixed_t s) {
    s += 1L << (MAD_F_FRACBITS - 16);
    if (s >= MAD_F_ONE) s = MAD_F_ONE - 1;
    else if (s < -MAD_F_ONE) s = -MAD_F_ONE;
    return static_cast<int16_t>(s >> (MAD_F_FRACBITS + 1 - 16));
}

}  // namespace

// Everything a decoder holds besides its public status and output records.
struct xa_decoder_state {
    xa_status status{};
    xa_output_buffer output{};
    std::vector<xa_input_module> modules;
    std::string name;
    int module = -1;                       // module chosen for `name`, -1 none
    const xa_input_module *input = nullptr;  // set while an input is open
    void *handle = nullptr;

    mad_stream stream{};
    mad_frame frame{};
    mad_synth synth{};
    bool mad_ready = false;
    std::vector<unsigned char> inbuf;      // INPUT_SIZE plus the guard bytes
    bool input_end = false;                // the guard was added after the last byte
    long long read_pos = 0;                // input offset of the next byte read
    long long buf_offset = 0;              // input offset of inbuf[0]

    long long input_size = -1;
    long long audio_start = 0;             // byte offset of the first audio frame
    long long last_good = 0;               // input offset just after the last good frame
    long junk_limit = 0;                   // junk allowed after last_good before the input ends
    int file_rate = 0;                     // the rate of the first frame (0 before it is read)
    int rate = 0;                          // the rate of the frames being played
    std::vector<mad_frame> pending;        // frames at another rate, waiting for a change

    soxr_t soxr = nullptr;                 // null when the file is at 44100 Hz
    std::vector<int16_t> pcm;              // one frame as interleaved stereo
    std::vector<int16_t> fifo;             // FIFO_FRAMES stereo frames
    int fifo_start = 0, fifo_frames = 0;
    bool frames_done = false;              // no more MPEG frames (the converter is flushed)
    double time_base = 0;                  // seconds at the last open or seek
    long long frames_out = 0;              // frames handed out since then
};

namespace {

// Starts libmad's records afresh (after an open or a seek).
void mad_restart(xa_decoder_state &d) {
    if (d.mad_ready) {
        mad_synth_finish(&d.synth);
        mad_frame_finish(&d.frame);
        mad_stream_finish(&d.stream);
    }
    mad_stream_init(&d.stream);
    mad_frame_init(&d.frame);
    mad_synth_init(&d.synth);
    d.mad_ready = true;
    d.input_end = false;
}

// Frees libmad's records.
void mad_release(xa_decoder_state &d) {
    if (!d.mad_ready) return;
    mad_synth_finish(&d.synth);
    mad_frame_finish(&d.frame);
    mad_stream_finish(&d.stream);
    d.mad_ready = false;
}

// Refills libmad's buffer, keeping the bytes of a frame not yet decoded. At the end of the
// input the guard bytes libmad needs to decode the last frame are added once; false after,
// and false once more than `junk_limit` bytes were read since the last good frame (a stretch
// that long without a frame ends the input). A signal request ends the player here, so that
// no scan through junk keeps it waiting.
bool fill_input(xa_decoder_state &d) {
    wake::check_signal();
    if (d.input_end) return false;
    if (d.read_pos - d.last_good > d.junk_limit) return false;
    long keep = 0;
    if (d.stream.buffer && d.stream.next_frame) {
        keep = static_cast<long>(d.stream.bufend - d.stream.next_frame);
        if (keep >= INPUT_SIZE) keep = 0;  // a buffer of junk without a frame: drop it
        std::memmove(d.inbuf.data(), d.stream.next_frame, static_cast<size_t>(keep));
    }
    const long got = d.input->read(d.handle, d.inbuf.data() + keep, INPUT_SIZE - keep);
    d.buf_offset = d.read_pos - keep;
    if (got > 0) d.read_pos += got;
    long len = keep + std::max(got, 0L);
    if (got <= 0) {
        std::memset(d.inbuf.data() + len, 0, MAD_BUFFER_GUARD);
        len += MAD_BUFFER_GUARD;
        d.input_end = true;
    }
    mad_stream_buffer(&d.stream, d.inbuf.data(), static_cast<unsigned long>(len));
    d.stream.error = MAD_ERROR_NONE;
    return true;
}

void queue_frame(xa_decoder_state &d, const mad_frame &frame);
bool change_rate(xa_decoder_state &d, int rate);

// Decodes the next good MPEG frame into d.frame. False at the end of the input. A frame at
// another rate than the one playing waits; when RATE_CHANGE_FRAMES of them follow one
// another the rate has changed: the converter is set up for it, the waiting frames are
// queued and the last one is handed on. Anything else between them (a frame at the old rate,
// damaged data) makes the waiting ones junk.
bool next_frame(xa_decoder_state &d) {
    for (;;) {
        if (!d.stream.buffer || d.stream.error == MAD_ERROR_BUFLEN) {
            if (!fill_input(d)) return false;
        }
        if (mad_frame_decode(&d.frame, &d.stream) == 0) {
            d.last_good = d.buf_offset + (d.stream.next_frame - d.inbuf.data());
            const int rate = static_cast<int>(d.frame.header.samplerate);
            if (!d.rate || rate == d.rate) {
                d.pending.clear();
                return true;
            }
            if (!d.pending.empty() && static_cast<int>(d.pending[0].header.samplerate) != rate) d.pending.clear();
            if (static_cast<int>(d.pending.size()) + 1 < RATE_CHANGE_FRAMES) {
                d.pending.push_back(d.frame);
                continue;
            }
            if (!change_rate(d, rate)) return false;
            for (const mad_frame &f : d.pending) queue_frame(d, f);
            d.pending.clear();
            return true;
        }
        if (d.stream.error == MAD_ERROR_BUFLEN) continue;
        if (MAD_RECOVERABLE(d.stream.error)) {
            d.pending.clear();
            continue;  // lost sync, damaged data: go on
        }
        return false;
    }
}

// Reads a Xing/Info header from the ancillary bits of the first frame: the frame count, or
// -1 when there is none.
long xing_frames(const mad_stream &stream) {
    mad_bitptr p = stream.anc_ptr;
    unsigned bits = stream.anc_bitlen;
    if (bits < 64) return -1;
    const unsigned long magic = mad_bit_read(&p, 32);
    if (magic != 0x58696e67UL && magic != 0x496e666fUL) return -1;  // "Xing", "Info"
    const unsigned long flags = mad_bit_read(&p, 32);
    bits -= 64;
    if (!(flags & 1) || bits < 32) return -1;
    return static_cast<long>(mad_bit_read(&p, 32));
}

// Synthesises a frame and queues it as 44100 Hz stereo.
void queue_frame(xa_decoder_state &d, const mad_frame &frame) {
    mad_synth_frame(&d.synth, &frame);
    const mad_pcm &pcm = d.synth.pcm;
    const int n = std::min<int>(pcm.length, MAX_FRAME_SAMPLES);
    for (int i = 0; i < n; ++i) {
        const int16_t l = to_s16(pcm.samples[0][i]);
        d.pcm[2 * i] = l;
        d.pcm[2 * i + 1] = pcm.channels == 2 ? to_s16(pcm.samples[1][i]) : l;
    }
    // Room at the back of the FIFO: move what waits to the front first.
    if (d.fifo_start > 0) {
        std::memmove(d.fifo.data(), d.fifo.data() + 2 * d.fifo_start, sizeof(int16_t) * 2 * d.fifo_frames);
        d.fifo_start = 0;
    }
    int16_t *dst = d.fifo.data() + 2 * d.fifo_frames;
    const size_t room = static_cast<size_t>(FIFO_FRAMES - d.fifo_frames);
    if (!d.soxr) {
        const int take = std::min<int>(n, static_cast<int>(room));
        std::memcpy(dst, d.pcm.data(), sizeof(int16_t) * 2 * take);
        d.fifo_frames += take;
        return;
    }
    size_t done = 0;
    soxr_process(d.soxr, d.pcm.data(), static_cast<size_t>(n), nullptr, dst, room, &done);
    d.fifo_frames += static_cast<int>(done);
}

// At the end of the frames: the converter gives what it still holds.
void flush_converter(xa_decoder_state &d) {
    if (!d.soxr) return;
    if (d.fifo_start > 0) {
        std::memmove(d.fifo.data(), d.fifo.data() + 2 * d.fifo_start, sizeof(int16_t) * 2 * d.fifo_frames);
        d.fifo_start = 0;
    }
    for (;;) {
        const size_t room = static_cast<size_t>(FIFO_FRAMES - d.fifo_frames);
        if (room == 0) return;
        size_t done = 0;
        soxr_process(d.soxr, nullptr, 0, nullptr, d.fifo.data() + 2 * d.fifo_frames, room, &done);
        if (done == 0) return;
        d.fifo_frames += static_cast<int>(done);
    }
}

// Makes the converter from `rate` to 44100 Hz (none for 44100 Hz itself). False when it
// cannot be made.
bool make_converter(xa_decoder_state &d, int rate) {
    d.rate = rate;
    if (rate == XA_OUTPUT_RATE) return true;
    const soxr_io_spec_t io = [] {
        soxr_io_spec_t s = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
        s.flags |= SOXR_NO_DITHER;
        return s;
    }();
    const soxr_quality_spec_t q = soxr_quality_spec(SOXR_MQ, 0);
    soxr_error_t err = nullptr;
    d.soxr = soxr_create(rate, XA_OUTPUT_RATE, 2, &err, &io, &q, nullptr);
    if (err || !d.soxr) {
        if (d.soxr) soxr_delete(d.soxr);
        d.soxr = nullptr;
        return false;
    }
    return true;
}

// A change of rate inside the file: what the old converter still holds is queued, then the
// converter is made for the new rate. False (the decoding ends) when it cannot be made.
bool change_rate(xa_decoder_state &d, int rate) {
    flush_converter(d);
    if (d.soxr) soxr_delete(d.soxr);
    d.soxr = nullptr;
    return make_converter(d, rate);
}

// The time code of the position reached: the last open or seek plus the frames handed out.
void set_timecode(xa_decoder_state &d) {
    const double t = d.time_base + static_cast<double>(d.frames_out) / XA_OUTPUT_RATE;
    long long hundredths = static_cast<long long>(t * 100.0);
    if (hundredths < 0) hundredths = 0;
    const long long secs = hundredths / 100;
    d.status.timecode = xa_timecode{static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                                    static_cast<int>(secs % 60), static_cast<int>(hundredths % 100)};
}

// The offset just behind an ID3v2 tag at the start of the input (0 when there is none).
long long skip_id3v2(xa_decoder_state &d) {
    long long offset = 0;
    for (int tags = 0; tags < 8; ++tags) {  // a few tags one after the other, at most
        unsigned char h[10];
        if (d.input->seek(d.handle, offset) != 0) break;
        if (d.input->read(d.handle, h, 10) != 10) break;
        if (h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] == 0xFF || h[4] == 0xFF ||
            ((h[6] | h[7] | h[8] | h[9]) & 0x80))
            break;
        const long long size = (static_cast<long long>(h[6]) << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        offset += 10 + size + ((h[5] & 0x10) ? 10 : 0);
    }
    return offset;
}

}  // namespace

// Makes a decoder with every buffer it will need, so that decoding allocates nothing.
int decoder_new(xa_decoder **decoder) {
    if (!decoder) return XA_ERROR_INVALID;
    *decoder = nullptr;
    auto *d = new (std::nothrow) xa_decoder{};
    auto *s = new (std::nothrow) xa_decoder_state{};
    if (!d || !s) {
        delete d;
        delete s;
        return XA_ERROR_OUT_OF_MEMORY;
    }
    s->inbuf.assign(INPUT_SIZE + MAD_BUFFER_GUARD, 0);
    s->pcm.assign(2 * MAX_FRAME_SAMPLES, 0);
    s->fifo.assign(2 * FIFO_FRAMES, 0);
    s->pending.reserve(RATE_CHANGE_FRAMES);
    s->output.sample_rate = XA_OUTPUT_RATE;
    s->output.bytes_per_sample = 2;
    d->state = s;
    d->status = &s->status;
    d->output_buffer = &s->output;
    *decoder = d;
    return XA_SUCCESS;
}

// Closes the input and frees the decoder.
int decoder_delete(xa_decoder *decoder) {
    if (!decoder) return XA_ERROR_INVALID;
    decoder_input_close(decoder);
    delete decoder->state;
    delete decoder;
    return XA_SUCCESS;
}

// The file input module's operations.
int file_input_module_register(xa_input_module *module) {
    if (!module) return XA_ERROR_INVALID;
    *module = xa_input_module{file_accepts, file_open, file_read, file_seek, file_size, file_close};
    return XA_SUCCESS;
}

// Adds a module to the decoder's list.
int decoder_input_module_register(xa_decoder *decoder, const xa_input_module *module) {
    if (!decoder || !module) return XA_ERROR_INVALID;
    decoder->state->modules.push_back(*module);
    return XA_SUCCESS;
}

// Names the next input and picks the module that will read it.
int decoder_input_new(xa_decoder *decoder, const char *name, int module) {
    if (!decoder || !name) return XA_ERROR_INVALID;
    xa_decoder_state &d = *decoder->state;
    decoder_input_close(decoder);
    d.name = name;
    d.module = -1;
    const int count = static_cast<int>(d.modules.size());
    if (module >= 0) {
        if (module < count) d.module = module;
    } else {
        for (int i = 0; i < count && d.module < 0; ++i)
            if (d.modules[static_cast<size_t>(i)].accepts(name)) d.module = i;
    }
    return d.module >= 0 ? XA_SUCCESS : XA_ERROR_NO_MODULE;
}

// Opens the input past any ID3v2 tag, reads the first frame for the status (a Xing/Info
// frame gives the length and is not played) and sets up the rate converter.
int decoder_input_open(xa_decoder *decoder) {
    if (!decoder) return XA_ERROR_INVALID;
    xa_decoder_state &d = *decoder->state;
    decoder_input_close(decoder);
    if (d.module < 0) return XA_ERROR_NO_INPUT;
    const xa_input_module &m = d.modules[static_cast<size_t>(d.module)];
    d.handle = m.open(d.name.c_str());
    if (!d.handle) return XA_ERROR_NO_INPUT;
    d.input = &m;
    d.input_size = m.size(d.handle);
    const long long start = skip_id3v2(d);
    if ((d.input_size >= 0 && start >= d.input_size) || m.seek(d.handle, start) != 0) {
        decoder_input_close(decoder);
        return XA_ERROR_NO_MPEG;
    }
    mad_restart(d);
    d.read_pos = d.last_good = start;
    d.junk_limit = inputfile::FIRST_FRAME_SEARCH;
    d.file_rate = d.rate = 0;
    d.pending.clear();
    if (!next_frame(d)) {
        decoder_input_close(decoder);
        return XA_ERROR_NO_MPEG;
    }
    d.junk_limit = inputfile::RESYNC_SEARCH;
    const mad_header &h = d.frame.header;
    const long long first = d.buf_offset + (d.stream.this_frame - d.inbuf.data());
    const long long after = d.buf_offset + (d.stream.next_frame - d.inbuf.data());
    d.file_rate = static_cast<int>(h.samplerate);
    xa_status &st = d.status;
    st.layer = h.layer;
    st.level = (h.flags & (MAD_FLAG_LSF_EXT | MAD_FLAG_MPEG_2_5_EXT)) ? 2 : 1;
    st.bitrate = static_cast<int>(h.bitrate / 1000);
    st.frequency = d.file_rate;
    st.stereo = h.mode != MAD_MODE_SINGLE_CHANNEL;
    d.output.stereo = st.stereo;
    d.output.size = 0;
    const int spf = static_cast<int>(32 * MAD_NSBSAMPLES(&h));
    const long frames = h.layer == MAD_LAYER_III ? xing_frames(d.stream) : -1;
    d.audio_start = frames >= 0 ? after : first;
    if (frames >= 0 && d.file_rate > 0)
        st.duration = static_cast<float>(static_cast<double>(frames) * spf / d.file_rate);
    else if (h.bitrate > 0 && d.input_size > d.audio_start)
        st.duration = static_cast<float>(static_cast<double>(d.input_size - d.audio_start) * 8.0 / h.bitrate);
    else
        st.duration = 0;

    if (!make_converter(d, d.file_rate)) {
        decoder_input_close(decoder);
        return XA_ERROR_OUT_OF_MEMORY;
    }
    d.fifo_start = d.fifo_frames = 0;
    d.frames_done = false;
    d.time_base = 0;
    d.frames_out = 0;
    set_timecode(d);
    if (frames < 0) queue_frame(d, d.frame);  // the first frame is audio: keep it
    return XA_SUCCESS;
}

// Releases the input, the converter and libmad's records.
int decoder_input_close(xa_decoder *decoder) {
    if (!decoder) return XA_ERROR_INVALID;
    xa_decoder_state &d = *decoder->state;
    if (d.input && d.handle) d.input->close(d.handle);
    d.input = nullptr;
    d.handle = nullptr;
    if (d.soxr) soxr_delete(d.soxr);
    d.soxr = nullptr;
    mad_release(d);
    d.fifo_start = d.fifo_frames = 0;
    d.frames_done = true;
    return XA_SUCCESS;
}

// Fills the FIFO to one block, then hands out 1152 frames, padding the last with silence.
int decoder_decode(xa_decoder *decoder, int16_t *output) {
    if (!decoder || !output) return XA_ERROR_INVALID;
    xa_decoder_state &d = *decoder->state;
    if (!d.input) {
        d.output.size = 0;
        return XA_ERROR_NO_INPUT;
    }
    while (d.fifo_frames < XA_FRAMES_PER_DECODE && !d.frames_done) {
        if (next_frame(d)) {
            queue_frame(d, d.frame);
        } else {
            flush_converter(d);
            d.frames_done = true;
        }
    }
    if (d.fifo_frames == 0) {
        d.output.size = 0;
        return XA_ERROR_END_OF_INPUT;
    }
    const int n = std::min(d.fifo_frames, XA_FRAMES_PER_DECODE);
    std::memcpy(output, d.fifo.data() + 2 * d.fifo_start, sizeof(int16_t) * 2 * n);
    std::memset(output + 2 * n, 0, sizeof(int16_t) * 2 * (XA_FRAMES_PER_DECODE - n));
    d.fifo_start += n;
    d.fifo_frames -= n;
    d.frames_out += n;
    d.output.size = XA_FRAMES_PER_DECODE * 2 * static_cast<int>(sizeof(int16_t));
    set_timecode(d);
    return XA_SUCCESS;
}

// Turns the time into a byte position by the stream's length and starts decoding there.
int decoder_input_seek_to_time(xa_decoder *decoder, float seconds) {
    if (!decoder) return XA_ERROR_INVALID;
    xa_decoder_state &d = *decoder->state;
    if (!d.input) return XA_ERROR_NO_INPUT;
    double t = seconds < 0 ? 0.0 : static_cast<double>(seconds);
    const double duration = d.status.duration;
    d.fifo_start = d.fifo_frames = 0;
    if (d.soxr) soxr_clear(d.soxr);
    d.time_base = t;
    d.frames_out = 0;
    if (duration <= 0 || d.input_size <= d.audio_start) {
        set_timecode(d);
        return XA_SUCCESS;  // nothing to go by: the position stays
    }
    if (t >= duration) {
        // Past the end: nothing is left to play.
        d.time_base = duration;
        d.frames_done = true;
        set_timecode(d);
        return XA_SUCCESS;
    }
    const long long span = d.input_size - d.audio_start;
    const long long pos = d.audio_start + static_cast<long long>(t / duration * static_cast<double>(span));
    d.input->seek(d.handle, pos);
    mad_restart(d);
    d.pending.clear();
    d.read_pos = d.last_good = pos;
    d.frames_done = false;
    set_timecode(d);
    return XA_SUCCESS;
}
