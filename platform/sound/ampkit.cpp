// The LibAMP kit: the decoding core feeds an Allegro audio stream, converts to unsigned
// samples on the way (with the right channel phase-inverted on request), and keeps the scope
// block and play time of what is heard.
#include "platform/sound/ampkit.h"

#include "platform/sound/ampdecoder.h"
#include "platform/sound/audiostream.h"

#include <algorithm>
#include <vector>

int amp_samprat = 0;
int amp_bitrate = 0;
int amp_layer = 0;
int amp_mpg_ver = 0;
int amp_stereo = 0;
int amp_pollsize = 0;
int amp_play_time = 0;
uint16_t *amp_scope_left = nullptr;
uint16_t *amp_scope_right = nullptr;
int amp_scope_length = 0;
int amp_reverse_phase = 0;

namespace {

// The kit's state: the decoder, the stream of the loaded file and where each of its buffers
// starts in the file.
struct amp_kit {
    ampdecoder::decoder *dec = nullptr;
    AUDIOSTREAM *stream = nullptr;
    int channels = 0;
    int rate = 0;                      // stream rate, Hz
    std::vector<long long> slot_start; // output sample index of each buffer's first frame, -1
    int silent_after_end = 0;          // silent buffers queued since the file ended
    bool heard_all = false;            // the end of the file has been heard
};

amp_kit kit;

// Releases the stream and the file, keeping the decoder.
void release_file() {
    if (kit.stream) audio_streams.stop(kit.stream);
    kit.stream = nullptr;
    if (kit.dec) kit.dec->close();
    kit.slot_start.clear();
    kit.silent_after_end = 0;
    kit.heard_all = false;
    amp_scope_left = amp_scope_right = nullptr;
    amp_scope_length = 0;
}

// Points the scope at the block now heard and takes the play time from it.
void update_heard() {
    if (!kit.stream) return;
    const int pos = audio_streams.voice_position(kit.stream->voice);
    const int total = static_cast<int>(kit.slot_start.size()) * AMP_STREAM_BUFFER;
    if (pos < 0 || pos >= total) {
        amp_scope_left = amp_scope_right = nullptr;
        return;
    }
    uint16_t *data = static_cast<uint16_t *>(kit.stream->samp->data);
    amp_scope_left = amp_scope_right =
        data + static_cast<size_t>(pos / AMP_SCOPE_BLOCK) * AMP_SCOPE_BLOCK * kit.channels;
    const long long start = kit.slot_start[static_cast<size_t>(pos / AMP_STREAM_BUFFER)];
    if (start >= 0 && kit.rate > 0)
        amp_play_time = static_cast<int>((start + pos % AMP_STREAM_BUFFER) / kit.rate);
}

// Turns signed samples into the unsigned form the stream plays, in place; with the reverse
// phase on, every right-channel value is inverted in all 16 bits.
void to_unsigned(uint16_t *v, int frames) {
    const size_t n = static_cast<size_t>(frames) * kit.channels;
    if (kit.channels == 2 && amp_reverse_phase) {
        for (size_t i = 0; i < n; i += 2) {
            v[i] ^= 0x8000;
            v[i + 1] ^= 0x7FFF;  // the top bit flipped, then all 16 bits inverted
        }
    } else {
        for (size_t i = 0; i < n; ++i) v[i] ^= 0x8000;
    }
}

// Notes the output sample index at which the stream buffer starting at `buffer` begins.
void mark_slot(const uint16_t *buffer, long long start) {
    const size_t slot = static_cast<size_t>(
        (buffer - static_cast<uint16_t *>(kit.stream->samp->data)) / (AMP_STREAM_BUFFER * kit.channels));
    if (slot < kit.slot_start.size()) kit.slot_start[slot] = start;
}

}  // namespace

// Makes the decoder once; later calls find it made.
int install_amp() {
    if (kit.dec) return 1;
    kit.dec = new ampdecoder::decoder();
    if (!kit.dec->ok()) {
        delete kit.dec;
        kit.dec = nullptr;
        return 0;
    }
    return 1;
}

// Loads a file at the mixer's rate and starts a stream for it; the stream values change only
// once the file is known to be good.
int load_amp(const char *path, int loop) {
    release_file();
    if (!kit.dec) return 0;
    const int mixer = audio_streams.mixer_frequency();
    if (!kit.dec->open(path, mixer > 0 ? mixer : 0, loop)) return 0;
    const ampdecoder::stream_info &info = kit.dec->info();
    kit.channels = kit.dec->channels();
    kit.rate = kit.dec->out_rate();
    kit.stream = audio_streams.play(AMP_STREAM_BUFFER, 16, kit.channels == 2, kit.rate, 255, 128);
    if (!kit.stream) {
        kit.dec->close();
        return 0;
    }
    // A stream made after a fade to volume 0 must be heard at the player's volume again.
    audio_stream_keep_heard(kit.stream);
    const unsigned long frames = kit.stream->samp->len;
    kit.slot_start.assign(frames / AMP_STREAM_BUFFER, -1);
    amp_samprat = info.rate;
    amp_bitrate = info.bitrate;
    amp_layer = info.layer;
    amp_mpg_ver = info.version;
    amp_stereo = info.channels == 2;
    amp_pollsize = info.spf;
    amp_play_time = 0;
    amp_scope_length = 0;
    amp_scope_left = amp_scope_right = nullptr;
    return 1;
}

// One decode step: fills the free stream buffer, if any, and keeps the scope and play time.
int poll_amp() {
    if (!kit.stream) return -1;
    audio_stream_keep_heard(kit.stream);
    if (kit.heard_all) {
        update_heard();
        return -1;
    }
    void *buffer = audio_streams.get_buffer(kit.stream);
    if (!buffer) {
        update_heard();
        return 0;
    }
    uint16_t *out = static_cast<uint16_t *>(buffer);
    const long long start = kit.dec->position();
    const int got = kit.dec->read(reinterpret_cast<int16_t *>(out), AMP_STREAM_BUFFER);
    to_unsigned(out, got);
    for (size_t i = static_cast<size_t>(got) * kit.channels;
         i < static_cast<size_t>(AMP_STREAM_BUFFER) * kit.channels; ++i)
        out[i] = 0x8000;
    mark_slot(out, start);
    audio_streams.free_buffer(kit.stream);
    amp_scope_length = AMP_SCOPE_BLOCK;
    int result = 1;
    if (got == 0 && kit.dec->ended()) {
        // Silence behind the end, in every buffer that is free now: a half may hold several
        // buffers, and the step that returns 0 is the last of its pass, so a buffer left
        // unfilled here would replay old audio before the next pass. Once every buffer of the
        // stream holds silence, all was heard, and a stream nobody feeds replays only silence.
        ++kit.silent_after_end;
        while (void *more = audio_streams.get_buffer(kit.stream)) {
            uint16_t *silent = static_cast<uint16_t *>(more);
            std::fill(silent, silent + static_cast<size_t>(AMP_STREAM_BUFFER) * kit.channels, uint16_t{0x8000});
            mark_slot(silent, start);
            audio_streams.free_buffer(kit.stream);
            ++kit.silent_after_end;
        }
        if (kit.silent_after_end >= static_cast<int>(kit.slot_start.size())) kit.heard_all = true;
        result = 0;
    }
    update_heard();
    return result;
}

// Decode steps while they fill buffers.
int run_amp() {
    for (;;) {
        const int r = poll_amp();
        if (r != 1) return r;
    }
}

// Moves the decoder and starts hearing the stream again if its end was reached. The play
// time is the new position at once: the blocks still queued before the jump no longer set
// it (it stood at the old time until they had been heard).
void seek_amp_rel(int frames) {
    if (!kit.stream) return;
    kit.dec->seek_frames_rel(frames);
    kit.silent_after_end = 0;
    kit.heard_all = false;
    for (long long &start : kit.slot_start) start = -1;
    const long long pos = kit.dec->position();
    if (kit.rate > 0 && pos >= 0) amp_play_time = static_cast<int>(pos / kit.rate);
}

// Releases the file and its stream.
void close_amp() { release_file(); }

// Releases everything the kit holds.
void unload_amp() {
    release_file();
    // Nothing is heard any more; the stream values still describe the file last loaded.
    amp_play_time = 0;
    delete kit.dec;
    kit.dec = nullptr;
}

// The decoder's frame position, for tests.
long long amp_decoder_frame() { return kit.stream ? kit.dec->frame() : 0; }

// The stream of the loaded file.
AUDIOSTREAM *amp_stream() { return kit.stream; }
