// Fuzz target of the XAudio kit's own parsing: the input is a whole file, read through an input
// module over the bytes (no file), so that the ID3v2 tags in front of the audio, the Xing/Info
// header of the first frame, the frames and the junk between them all come from the fuzzer.
// Opening, decoding and seeking must keep the stream values sane, hand out whole blocks and
// come to an end.
#include "platform/sound/xaudiodecoder.h"
#include "tests/fuzz/fuzz_support.h"

#include <cmath>
#include <cstring>

namespace {

// The input: the fuzzer's bytes and a read position.
struct memory_input {
    const uint8_t *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};
memory_input input;

// The input module over the bytes: every name is accepted, opening starts at byte 0.
bool mem_accepts(const char *) { return true; }
void *mem_open(const char *) {
    input.pos = 0;
    return &input;
}
// Copies what is left, up to `size` bytes.
long mem_read(void *h, unsigned char *buffer, long size) {
    auto *in = static_cast<memory_input *>(h);
    const size_t n = std::min(static_cast<size_t>(size), in->size - in->pos);
    std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    return static_cast<long>(n);
}
// Moves within the bytes (their end included); -1 outside.
int mem_seek(void *h, long long offset) {
    auto *in = static_cast<memory_input *>(h);
    if (offset < 0 || static_cast<unsigned long long>(offset) > in->size) return -1;
    in->pos = static_cast<size_t>(offset);
    return 0;
}
// The size of the bytes; closing has nothing to release.
long long mem_size(void *h) { return static_cast<long long>(static_cast<memory_input *>(h)->size); }
void mem_close(void *) {}

// Decodes up to `limit` blocks; every one is whole, and the end is reported with size 0.
void decode_blocks(xa_decoder *d, int limit) {
    static int16_t block[2 * XA_FRAMES_PER_DECODE];
    for (int i = 0; i < limit; ++i) {
        const int r = decoder_decode(d, block);
        if (r != XA_SUCCESS) {
            fuzz::expect(d->output_buffer->size == 0);
            return;
        }
        fuzz::expect(d->output_buffer->size == XA_FRAMES_PER_DECODE * 4);
        const xa_timecode &t = d->status->timecode;
        fuzz::expect(t.h >= 0 && t.m >= 0 && t.m < 60 && t.s >= 0 && t.s < 60 && t.f >= 0 && t.f < 100);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static xa_decoder *d = [] {
        xa_decoder *made = nullptr;
        if (decoder_new(&made) != XA_SUCCESS) std::abort();
        const xa_input_module module{mem_accepts, mem_open, mem_read, mem_seek, mem_size, mem_close};
        decoder_input_module_register(made, &module);
        return made;
    }();
    input = memory_input{data, size, 0};
    decoder_input_new(d, "fuzz.mp3", -1);
    if (decoder_input_open(d) != XA_SUCCESS) {
        int16_t block[2 * XA_FRAMES_PER_DECODE];
        fuzz::expect(decoder_decode(d, block) != XA_SUCCESS);
        return 0;
    }
    const xa_status &st = *d->status;
    fuzz::expect(st.layer >= 1 && st.layer <= 3 && (st.level == 1 || st.level == 2));
    fuzz::expect(st.frequency >= 8000 && st.frequency <= 48000 && (st.stereo == 0 || st.stereo == 1));
    fuzz::expect(std::isfinite(st.duration) && st.duration >= 0);
    decode_blocks(d, 200);
    // Seeks by the stream's length: to its middle, before its start and past its end.
    for (float t : {st.duration / 2, -1.0f, st.duration + 1}) {
        decoder_input_seek_to_time(d, t);
        decode_blocks(d, 20);
    }
    decoder_input_close(d);
    return 0;
}
