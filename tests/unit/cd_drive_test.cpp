// The CD-audio driver on the emulated runtime and its MSCDEX, playing a CUE/BIN image the test
// writes (a data track and four audio tracks of known tones) through libcdio onto a fake sound
// card. The drive's worker is off: the test hands out stream buffers, moves the play position
// and runs the worker's round itself.
#include "tests/unit/cd_test_support.h"
#include "tests/unit/engine_fake_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int frames_per_buffer = cdaudio::sectors_per_buffer * 588;

// Signed values of one channel (0 left, 1 right) of a queued buffer.
std::vector<int> channel(const std::vector<uint16_t> &buffer, int ch) {
    std::vector<int> out;
    for (size_t i = static_cast<size_t>(ch); i < buffer.size(); i += 2) out.push_back(static_cast<int>(buffer[i]) - 32768);
    return out;
}

// The tone's frequency from the rising zero crossings.
double frequency(const std::vector<int> &v) {
    std::vector<double> crossings;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < 0 && v[i] >= 0) crossings.push_back(static_cast<double>(i - 1) + -v[i - 1] / double(v[i] - v[i - 1]));
    if (crossings.size() < 3) return 0.0;
    return (crossings.size() - 1) * 44100.0 / (crossings.back() - crossings.front());
}

// The largest magnitude.
int peak(const std::vector<int> &v) {
    int p = 0;
    for (int x : v) p = std::max(p, std::abs(x));
    return p;
}

class ImageDrive : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mscdex_init(), 0); }
    static void reset_driver() { cd_test::reset_driver(); }
    // Lets the card take `n` more buffers and runs one round of the drive's worker.
    static void feed(int n) {
        engine_fake_stream::card().free_buffers = n;
        mscdex::drive_player()->pump();
    }
    // Moves the play position to `frames` into the stream and lets the worker see it.
    static void hear(int frames) {
        engine_fake_stream::card().position = frames;
        feed(0);
    }
    static const std::vector<std::vector<uint16_t>> &queued() { return engine_fake_stream::card().queued; }
    static bool busy() { return (mscdex_query_status() & MSCDEX_STATUS_BUSY) != 0; }

    engine_fake_stream::installed card_;
    cd_test::image_drive drive_;
};

// The table from the image: a data track, then four audio tracks, the last ending on the
// lead-out; the drive letter from the installation check.
TEST_F(ImageDrive, TableOfContents) {
    EXPECT_EQ(cd_drive, mscdex::drive_number);
    int first = 0, last = 0;
    ASSERT_EQ(mscdex_get_tracks(&first, &last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 5);
    const std::vector<std::vector<int>> want = {
        {0, 0, 149, 149}, {1, 150, 224, 74}, {1, 225, 299, 74}, {1, 300, 374, 74}, {1, 375, 450, 75}};
    for (int t = 1; t <= 5; ++t) {
        const cd_track &e = cd_track_table[t];
        EXPECT_EQ((std::vector<int>{e.is_audio, e.start, e.end, e.length}), want[static_cast<size_t>(t - 1)])
            << "track " << t;
        EXPECT_EQ(mscdex_is_audio_track(t), t == 1 ? 0 : 1);
    }
    EXPECT_EQ(mscdex_play_track(1), -1);
    EXPECT_FALSE(busy());
}

// A played track is heard with its tone, the head follows the play position through the
// buffers, and the current track is the one under the head.
TEST_F(ImageDrive, PlayMovesTheHead) {
    ASSERT_EQ(mscdex_play_track(3), 0);
    EXPECT_TRUE(busy());
    feed(2);
    ASSERT_EQ(queued().size(), 2u);
    const std::vector<int> left = channel(queued()[0], 0), right = channel(queued()[0], 1);
    EXPECT_NEAR(frequency(left), 660.0, 5.0);
    EXPECT_NEAR(peak(left), cd_image::left_amplitude, 60);
    EXPECT_NEAR(peak(right), cd_image::left_amplitude / 2, 60);

    hear(0);
    EXPECT_EQ(mscdex_head_location(), 225);
    EXPECT_EQ(mscdex_current_track(), 3);
    hear(frames_per_buffer + 600);
    EXPECT_EQ(mscdex_head_location(), 228);
    // The first buffer played out and was filled again with the sectors after the second.
    feed(1);
    hear(10);
    EXPECT_EQ(mscdex_head_location(), 229);
    EXPECT_EQ(mscdex_current_track(), 3);
}

// Pause (one STOP AUDIO): no longer busy, silence fed, the head holds, a second pause sends
// nothing; resume goes on with the next sector; stop (two STOP AUDIO) ends the play.
TEST_F(ImageDrive, PauseResumeStop) {
    ASSERT_EQ(mscdex_play_track(2), 0);
    feed(2);
    hear(frames_per_buffer + 10);
    const int held = mscdex_head_location();
    EXPECT_EQ(held, 152);

    mscdex_pause();
    EXPECT_EQ(mscdex_is_paused(), 1);
    EXPECT_FALSE(busy());
    EXPECT_EQ(mscdex_current_track(), 0);
    feed(2);
    ASSERT_EQ(queued().size(), 4u);
    for (size_t b = 2; b < 4; ++b) EXPECT_EQ(peak(channel(queued()[b], 0)), 0) << "buffer " << b;
    hear(100);
    EXPECT_EQ(mscdex_head_location(), held);
    mscdex_pause();
    EXPECT_EQ(mscdex_is_paused(), 1);

    mscdex_resume();
    EXPECT_EQ(mscdex_is_paused(), 0);
    EXPECT_TRUE(busy());
    feed(1);
    // Sector 154 (the fifth of the track) comes next: the tone goes on where it stopped.
    const double t0 = 4.0 * 588;
    const int expected = static_cast<int>(cd_image::left_amplitude * std::sin(2.0 * M_PI * 440.0 * t0 / 44100.0));
    EXPECT_NEAR(channel(queued().back(), 0)[0], expected, 2);
    EXPECT_EQ(mscdex_current_track(), 2);

    mscdex_stop();
    EXPECT_EQ(mscdex_is_paused(), 0);
    EXPECT_FALSE(busy());
    EXPECT_EQ(mscdex_current_track(), 0);
    EXPECT_TRUE(engine_fake_stream::card().live.empty());
}

// The audio channel control scales each channel's samples; the drive reports the volumes it
// holds, and they hold for later plays.
TEST_F(ImageDrive, ChannelVolumes) {
    mscdex_set_volume(255, 0);
    int left = -1, right = -1;
    mscdex_get_volume(&left, &right);
    EXPECT_EQ(left, 255);
    EXPECT_EQ(right, 0);
    ASSERT_EQ(mscdex_play_track(4), 0);
    feed(1);
    EXPECT_NEAR(peak(channel(queued()[0], 0)), cd_image::left_amplitude, 60);
    EXPECT_EQ(peak(channel(queued()[0], 1)), 0);
    mscdex_set_volume(128, 64);
    feed(1);
    EXPECT_NEAR(peak(channel(queued()[1], 0)), cd_image::left_amplitude * 128 / 255, 60);
    EXPECT_NEAR(peak(channel(queued()[1], 1)), cd_image::left_amplitude / 2 * 64 / 255, 60);
    mscdex_stop();
    ASSERT_EQ(mscdex_play_track(2), 0);
    feed(1);
    EXPECT_NEAR(peak(channel(queued()[2], 0)), cd_image::left_amplitude * 128 / 255, 60);
}

// A track played to its end: its last sectors are heard, then silence fills the stream, the
// drive is no longer busy, the check reports no track and the stream is released.
TEST_F(ImageDrive, PlaysToTheEnd) {
    ASSERT_EQ(mscdex_play_track(5), 0);
    const int sound_buffers = (75 + cdaudio::sectors_per_buffer - 1) / cdaudio::sectors_per_buffer;
    feed(sound_buffers + 1);
    EXPECT_TRUE(busy());
    EXPECT_NEAR(frequency(channel(queued()[static_cast<size_t>(sound_buffers) - 2], 0)), 1100.0, 8.0);
    feed(1);
    EXPECT_FALSE(busy());
    EXPECT_EQ(mscdex_current_track(), 0);
    EXPECT_TRUE(engine_fake_stream::card().live.empty());
}

// The drive is heard at full library volume while it plays, whatever the global digital
// volume was; that volume is back once the play is over.
TEST_F(ImageDrive, LibraryVolumeWhilePlaying) {
    engine_fake_stream::card().digi = 0;
    ASSERT_EQ(mscdex_play_track(2), 0);
    EXPECT_EQ(engine_fake_stream::card().digi, 255);
    ASSERT_EQ(engine_fake_stream::card().live.size(), 1u);
    EXPECT_EQ(engine_fake_stream::card().volumes[engine_fake_stream::card().live[0]->s.voice], 255);
    mscdex_stop();
    EXPECT_EQ(engine_fake_stream::card().digi, 0);
}

// Sectors of the data track play as silence, not as noise.
TEST_F(ImageDrive, DataSectorsAreSilent) {
    mscdex_send_play(10, 4);
    feed(2);
    ASSERT_EQ(queued().size(), 2u);
    for (const auto &b : queued()) EXPECT_EQ(peak(channel(b, 0)), 0);
}

// Without a device or image there is no MSCDEX: a missing path, a directory, a file that is no
// disc image.
TEST_F(ImageDrive, NoDrive) {
    const std::string junk = drive_.dir().write("notes.txt", "not a disc\n");
    for (const std::string &source : {drive_.dir().at("missing.cue"), drive_.dir().path(), junk}) {
        SCOPED_TRACE(source);
        mscdex_exit();
        reset_driver();
        mscdex::reset();
        ::setenv("VORN_CDROM", source.c_str(), 1);
        EXPECT_EQ(mscdex_init(), -1);
    }
}

}  // namespace
