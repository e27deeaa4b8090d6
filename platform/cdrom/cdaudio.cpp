// The drive's digital play: the worker that reads sectors into the stream, the channel volumes
// and the head location.
#include "platform/cdrom/cdaudio.h"

#include "platform/sound/audiostream.h"
#include "platform/cdrom/cddisc.h"

#include <algorithm>
#include <chrono>

namespace cdaudio {

bool worker_enabled = true;

namespace {

constexpr int frames_per_buffer = sectors_per_buffer * cddisc::frames_per_sector;

// The worker's pause between two rounds: a quarter of a buffer.
constexpr auto worker_nap = std::chrono::microseconds(1000000LL * frames_per_buffer / rate / 4);

}  // namespace

// A player that reads its sectors through `reader`; nothing plays yet.
player::player(sector_reader reader) : reader_(std::move(reader)) {
    samples_.assign(static_cast<size_t>(sectors_per_buffer) * cddisc::samples_per_sector, 0);
}

// Ends the play.
player::~player() { release(); }

// Makes the stream (heard at full library volume), sets the range and starts the worker.
bool player::play(int first, int count) {
    release();
    stream_ = audio_streams.play(frames_per_buffer, 16, 1, rate, 255, 128);
    if (!stream_) return false;
    saved_digi_volume_ = audio_streams.digi_volume();
    if (saved_digi_volume_ != 255 && audio_streams.set_digi_volume) audio_streams.set_digi_volume(255);
    audio_streams.set_voice_volume(stream_->voice, 255);
    const int slots = std::max(1, static_cast<int>(stream_->samp->len / frames_per_buffer));
    slot_sector_.assign(static_cast<size_t>(slots), -1);
    silent_after_end_ = 0;
    head_ = first;
    next_ = first;
    end_ = first + std::max(0, count);
    paused_ = false;
    heard_all_ = false;
    quit_ = false;
    if (worker_enabled) thread_ = std::thread(&player::worker, this);
    return true;
}

// Stops the reading; the worker feeds silence.
void player::pause() {
    if (stream_) paused_ = true;
}

// Reading goes on from the next sector.
void player::resume() { paused_ = false; }

// Stops the worker, frees the stream and gives the library its volume back.
void player::release() {
    if (!stream_) return;
    quit_ = true;
    if (thread_.joinable()) thread_.join();
    audio_streams.stop(stream_);
    stream_ = nullptr;
    if (saved_digi_volume_ >= 0 && saved_digi_volume_ != 255 && audio_streams.set_digi_volume)
        audio_streams.set_digi_volume(saved_digi_volume_);
    saved_digi_volume_ = -1;
    paused_ = false;
    heard_all_ = false;
}

// Whether the drive plays.
bool player::busy() const { return stream_ && !paused_ && !heard_all_; }

// Sets one output channel of the channel control.
void player::set_channel(int out, int input, int volume) {
    if (out < 0 || out > 3) return;
    input_[out] = std::clamp(input, 0, 3);
    volume_[out] = std::clamp(volume, 0, 255);
}

// The input channel an output channel takes.
int player::channel_input(int out) const { return out >= 0 && out <= 3 ? input_[out].load() : 0; }

// The volume of an output channel.
int player::channel_volume(int out) const { return out >= 0 && out <= 3 ? volume_[out].load() : 0; }

// Keeps the stream fed until release() asks the worker to end.
void player::worker() {
    while (!quit_) {
        pump();
        std::this_thread::sleep_for(worker_nap);
    }
}

// One buffer: the next sectors of the range through the channel control, or silence while
// paused and after the end. Unsigned 16-bit samples, left and right.
void player::fill(uint16_t *out) {
    const size_t slot = static_cast<size_t>((out - static_cast<uint16_t *>(stream_->samp->data)) /
                                            (static_cast<long>(frames_per_buffer) * 2));
    int sector = -1;
    const int next = next_;
    const int end = end_;
    std::fill(samples_.begin(), samples_.end(), 0);
    if (!paused_ && next < end) {
        const int n = std::min(sectors_per_buffer, end - next);
        reader_(next, n, samples_.data());
        sector = next;
        next_ = next + n;
    } else if (!paused_) {
        ++silent_after_end_;
    }
    if (slot < slot_sector_.size()) slot_sector_[slot] = sector;

    const int in_left = input_[0], in_right = input_[1];
    const int vol_left = volume_[0], vol_right = volume_[1];
    for (int f = 0; f < frames_per_buffer; ++f) {
        const int16_t *s = &samples_[static_cast<size_t>(f) * 2];
        const int left = in_left < 2 ? s[in_left] : 0;
        const int right = in_right < 2 ? s[in_right] : 0;
        out[2 * f] = static_cast<uint16_t>((left * vol_left / 255) ^ 0x8000);
        out[2 * f + 1] = static_cast<uint16_t>((right * vol_right / 255) ^ 0x8000);
    }
}

// The head: the sector of the buffer being heard and the frames heard of it.
void player::update_head() {
    const int pos = audio_streams.voice_position(stream_->voice);
    if (pos < 0) return;
    const size_t slot = static_cast<size_t>(pos / frames_per_buffer);
    if (slot >= slot_sector_.size() || slot_sector_[slot] < 0) return;
    head_ = slot_sector_[slot] + (pos % frames_per_buffer) / cddisc::frames_per_sector;
}

// Fills every buffer the stream has free, then updates the head.
void player::pump() {
    if (!stream_) return;
    while (void *buffer = audio_streams.get_buffer(stream_)) {
        fill(static_cast<uint16_t *>(buffer));
        audio_streams.free_buffer(stream_);
    }
    if (silent_after_end_ >= static_cast<int>(slot_sector_.size())) heard_all_ = true;
    update_head();
}

}  // namespace cdaudio
