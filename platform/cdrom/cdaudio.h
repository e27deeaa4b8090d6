// The drive's digital play: a range of CD sectors read into an Allegro audio stream of 44100 Hz
// stereo, so the disc is heard on the sound card. A worker thread of its own keeps the stream
// fed (the player's loops only poll): it reads the next sectors whenever the stream has a free
// buffer, and feeds silence while paused and after the end of the range, so the stream never
// replays old buffers. The head location is the sector being heard, taken from the stream's
// play position. The audio channel control maps input channels (0 left, 1 right; 2 and 3 are
// silent on a stereo disc) to the two output channels at a volume of 0..255 each, applied to
// the samples.
//
// While the stream exists it is heard at full library volume (Allegro's global digital volume
// is set to 255 and put back when the stream is released): the drive's own channel volumes
// decide how loud the disc is, as the drive's analogue output did on a DOS machine.
//
// The foreground makes, pauses, resumes and releases the play; only the worker touches the
// stream's buffers between. The stream calls go through the audio_streams table, so tests can
// play on a fake card; they may also turn the worker off and call pump() themselves.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct AUDIOSTREAM;

namespace cdaudio {

// The sample rate and the stream buffer: two sectors (1176 frames, about 27 ms) per buffer.
constexpr int rate = 44100;
constexpr int sectors_per_buffer = 2;

// Reads `count` sectors from `first` as interleaved stereo samples (count * 1176 values);
// false when they could not be read (the samples are then silence).
using sector_reader = std::function<bool(int first, int count, int16_t *out)>;

// Tests set this to false: play() then starts no worker and the test calls pump().
extern bool worker_enabled;

class player {
public:
    explicit player(sector_reader reader);
    ~player();  // releases the play (joins the worker, frees the stream)
    player(const player &) = delete;
    player &operator=(const player &) = delete;

    // Starts playing `count` sectors from `first`, after releasing what played before. False
    // when no stream could be made (no free voice); nothing plays then.
    bool play(int first, int count);
    // Stops reading: the sectors already queued are heard, then silence; the head holds.
    void pause();
    // Goes on reading from where the pause stopped.
    void resume();
    // Ends the play: the worker stops and the stream is released. Does nothing when no play
    // is held.
    void release();

    // A play is held (playing, paused, or heard to its end and not yet released).
    bool held() const { return stream_ != nullptr; }
    // Playing: held, not paused, and not yet heard to the end of the range.
    bool busy() const;
    bool paused() const { return paused_; }
    // The sector being heard, HSG (the first sector of the range until the stream plays).
    int head() const { return head_; }
    // The next sector the worker reads (where a resume goes on) and the end of the range.
    int next_sector() const { return next_; }
    int end_sector() const { return end_; }

    // The audio channel control: output channel `out` (0 or 1; 2 and 3 are kept but have
    // no output) takes input channel `input` (0..3) at `volume` (clamped to 0..255).
    void set_channel(int out, int input, int volume);
    int channel_input(int out) const;
    int channel_volume(int out) const;

    // One round of the worker: fills every free stream buffer and updates the head. The worker
    // calls it about every 7 ms; it never waits.
    void pump();

private:
    void worker();
    void fill(uint16_t *out);
    void update_head();

    sector_reader reader_;
    AUDIOSTREAM *stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> paused_{false};
    std::atomic<int> head_{0};
    std::atomic<int> next_{0};
    std::atomic<int> end_{0};
    std::atomic<bool> heard_all_{false};
    std::atomic<int> input_[4] = {{0}, {1}, {2}, {3}};
    std::atomic<int> volume_[4] = {{255}, {255}, {0}, {0}};
    // Worker's own: the first sector of each stream buffer's contents (-1: silence), and the
    // silent buffers queued since the end of the range.
    std::vector<int> slot_sector_;
    int silent_after_end_ = 0;
    std::vector<int16_t> samples_;
    int saved_digi_volume_ = -1;
};

}  // namespace cdaudio
