// A stand-in for the sound card: audio streams whose buffers the test hands out one by one,
// whose play position the test sets, and which keep a copy of every buffer queued.
#pragma once

#include "platform/sound/audiostream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine_fake_stream {

struct stream {
    AUDIOSTREAM s{};
    SAMPLE samp{};
    std::vector<uint16_t> data;
    int channels = 0;
    int buffers = 2;  // buffers in the stream, two halves of buffers / 2 each
    int next = 0;     // buffer handed out next
};

struct state {
    std::vector<stream *> live;
    int free_buffers = 0;  // buffers the coming get_buffer calls may hand out
    int half_buffers = 1;  // buffers in each half of the streams made next (Allegro makes more
                           // than one when a sound fragment is longer than a buffer)
    int position = 0;      // play position of every voice, in frames (-1: not playing)
    int digi = 255;        // global volume
    int mixer = 44100;
    int volumes[16] = {};
    int made = 0;
    std::vector<std::vector<uint16_t>> queued;  // every buffer handed back, in order
    std::vector<int> stream_rates;              // rate of every stream made
};

// The card's one state.
inline state &card() {
    static state s;
    return s;
}

// A stream of two halves of card().half_buffers silent buffers of `len` frames each, like
// Allegro's.
inline AUDIOSTREAM *play(int len, int bits, int stereo, int freq, int vol, int) {
    if (bits != 16) return nullptr;
    auto *st = new stream;
    st->channels = stereo ? 2 : 1;
    st->buffers = 2 * card().half_buffers;
    st->data.assign(static_cast<size_t>(st->buffers) * len * st->channels, 0x8000);
    st->samp.bits = 16;
    st->samp.stereo = stereo;
    st->samp.freq = freq;
    st->samp.len = static_cast<unsigned long>(st->buffers) * len;
    st->samp.data = st->data.data();
    st->s.samp = &st->samp;
    st->s.len = len;
    st->s.bufcount = card().half_buffers;
    st->s.voice = card().made++ % 16;
    card().volumes[st->s.voice] = vol;
    card().live.push_back(st);
    card().stream_rates.push_back(freq);
    return &st->s;
}

// The fake stream behind an Allegro stream pointer, or null.
inline stream *find(AUDIOSTREAM *s) {
    for (stream *st : card().live)
        if (&st->s == s) return st;
    return nullptr;
}

// Destroys a stream.
inline void stop(AUDIOSTREAM *s) {
    stream *st = find(s);
    if (!st) return;
    card().live.erase(std::find(card().live.begin(), card().live.end(), st));
    delete st;
}

// The next buffer while the test allows one more, else null.
inline void *get_buffer(AUDIOSTREAM *s) {
    stream *st = find(s);
    if (!st || card().free_buffers <= 0) return nullptr;
    st->s.locked = st->data.data() + static_cast<size_t>(st->next) * st->s.len * st->channels;
    return st->s.locked;
}

// Keeps a copy of the buffer handed back.
inline void free_buffer(AUDIOSTREAM *s) {
    stream *st = find(s);
    if (!st || !st->s.locked) return;
    const uint16_t *b = static_cast<const uint16_t *>(st->s.locked);
    card().queued.emplace_back(b, b + static_cast<size_t>(st->s.len) * st->channels);
    st->s.locked = nullptr;
    st->next = (st->next + 1) % st->buffers;
    --card().free_buffers;
}

// The voice calls: a position and volumes the test sets and reads.
inline int voice_position(int) { return card().position; }
inline int voice_volume(int voice) { return card().volumes[voice]; }
inline void set_voice_volume(int voice, int v) { card().volumes[voice] = v; }
inline int digi_volume() { return card().digi; }
inline int mixer_frequency() { return card().mixer; }
inline void set_digi_volume(int v) { card().digi = v; }

// Puts the fake card in for the lifetime of the object; the streams left are freed after.
struct installed {
    installed() {
        card() = state{};
        audio_streams = audio_stream_ops{play, stop, get_buffer, free_buffer, voice_position,
                                         voice_volume, set_voice_volume, digi_volume, mixer_frequency,
                                         set_digi_volume};
    }
    ~installed() {
        for (stream *st : card().live) delete st;
        card() = state{};
        audio_streams = audio_stream_allegro_ops();
    }
};

}  // namespace engine_fake_stream
