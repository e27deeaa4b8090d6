// The engine records and both adapters, on a stand-in sound card: the records audio_init
// fills, results before an open and after a close, surround inversion (which channel, and
// from which step on), the scope layout, the seek arithmetic, the end of a track, the stream
// values after a failed open and the voice level after a fade.
#include "core/engine.h"
#include "core/engines/libamp.h"
#include "core/engines/xaudio.h"
#include "engine_fake_stream.h"
#include "engine_fixture.h"
#include "platform/sound/ampdecoder.h"
#include "platform/sound/ampkit.h"
#include "platform/sound/xaudiokit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using engine_fake_stream::card;

class Engine : public ::testing::Test {
protected:
    // Starts engine `n` on the stand-in card.
    void start(int n) {
        ASSERT_NE(audio_init(n), 0);
        e = audio_engine_current;
    }
    void TearDown() override {
        if (audio_engine_current) audio_exit();
        audio_engine_current = nullptr;
    }
    engine_fake_stream::installed card_;
    audio_engine *e = nullptr;
};

// Both records are filled whichever engine is chosen; the chosen one is current.
TEST_F(Engine, InitFillsBothRecords) {
    start(1);
    EXPECT_EQ(e, &audio_engines[1]);
    EXPECT_EQ(audio_engines[0].id, 0x4C414D50);  // L A M P
    EXPECT_EQ(audio_engines[1].id, 0x58414D50);  // X A M P
    EXPECT_STREQ(audio_engines[0].description, "MP3 driver using LibAMP");
    EXPECT_STREQ(audio_engines[1].description, "MP3 driver using XAudio");
    EXPECT_EQ(audio_engines[0].decode_frame, &audio_libamp_decode_frame);
    EXPECT_EQ(audio_engines[0].close, &audio_libamp_close);
    EXPECT_EQ(audio_engines[1].open, &audio_xaudio_open);
    EXPECT_EQ(audio_engines[1].rewind, &audio_xaudio_rewind);
    EXPECT_EQ(e->scope_length, 0);
    EXPECT_EQ(e->scope_left, nullptr);
    EXPECT_EQ(e->frequency, 0);
}

// Engine numbers other than 0 and 1 are fatal, with the message on standard output.
TEST(EngineDeath, InvalidEngineNumber) {
    for (int n : {2, -1}) {
        EXPECT_EXIT(
            {
                dup2(2, 1);  // the message goes to standard output; let the test see it
                audio_init(n);
            },
            ::testing::ExitedWithCode(255), "audio_init\\(\\): Driver specified is not valid")
            << n;
    }
}

// Before any open and after a close the decode steps give a negative value and leave the
// record as it was; a close stops the stream and releases the file with both engines.
TEST_F(Engine, DecodeWithoutAFile) {
    for (int n : {0, 1}) {
        start(n);
        card().free_buffers = 10;
        e->surround = -1;
        audio_engine before = *e;
        EXPECT_LT(e->decode_frame(), 0) << n;
        EXPECT_LT(e->fill_buffer(), 0) << n;
        EXPECT_EQ(e->fast_forward(3), 1);
        EXPECT_EQ(e->rewind(3), 1);
        EXPECT_EQ(std::memcmp(&before, e, sizeof before), 0) << "engine " << n;
        EXPECT_TRUE(card().queued.empty());
        audio_exit();
        audio_engine_current = nullptr;
    }
    start(1);
    ASSERT_NE(e->open(engine_fixture::tone({}).c_str()), 0);
    card().free_buffers = 2;
    EXPECT_EQ(e->decode_frame(), 1);
    EXPECT_EQ(e->close(""), 1);
    EXPECT_EQ(xaudio_stream, nullptr);
    EXPECT_TRUE(card().live.empty());
    const audio_engine before = *e;
    EXPECT_EQ(e->decode_frame(), -1);
    EXPECT_EQ(std::memcmp(&before, e, sizeof before), 0);
    audio_exit();
    audio_engine_current = nullptr;

    start(0);
    ASSERT_NE(e->open(engine_fixture::tone({}).c_str()), 0);
    card().free_buffers = 2;
    EXPECT_EQ(e->decode_frame(), 1);
    EXPECT_EQ(e->close(""), 1);
    EXPECT_EQ(amp_stream(), nullptr);
    EXPECT_TRUE(card().live.empty()) << "the stream stops at the close";
    EXPECT_EQ(e->scope_left, nullptr) << "no pointer into the released stream buffer";
    EXPECT_EQ(e->scope_length, 0);
    const audio_engine closed = *e;
    card().free_buffers = 2;
    EXPECT_EQ(e->decode_frame(), -1);
    EXPECT_EQ(e->fill_buffer(), -1);
    EXPECT_EQ(std::memcmp(&closed, e, sizeof closed), 0);
}

// XAudio with surround: every left value queued is the complement of the unsigned sample; the
// right values and both scope arrays are not inverted.
TEST_F(Engine, XaudioSurroundInvertsLeft) {
    const std::string path = engine_fixture::tone({44100, 2, 3, false, 1.0, 440.0, 660.0});
    // The third block: the first holds mostly the coder's leading silence.
    std::vector<int16_t> expect(2 * XA_FRAMES_PER_DECODE);
    {
        xa_decoder *d = nullptr;
        xa_input_module m{};
        ASSERT_EQ(decoder_new(&d), XA_SUCCESS);
        file_input_module_register(&m);
        decoder_input_module_register(d, &m);
        decoder_input_new(d, path.c_str(), -1);
        ASSERT_EQ(decoder_input_open(d), XA_SUCCESS);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(decoder_decode(d, expect.data()), XA_SUCCESS);
        decoder_delete(d);
    }
    start(1);
    ASSERT_NE(e->open(path.c_str()), 0);
    ASSERT_EQ(card().stream_rates.back(), 44100);
    e->surround = 1;
    card().free_buffers = 3;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(e->decode_frame(), 1);
    ASSERT_EQ(card().queued.size(), 3u);
    const std::vector<uint16_t> &q = card().queued[2];
    ASSERT_EQ(q.size(), 2u * XA_FRAMES_PER_DECODE);
    int loud = 0;
    for (int f = 0; f < XA_FRAMES_PER_DECODE; ++f) {
        const uint16_t l = static_cast<uint16_t>(expect[2 * f]) ^ 0x8000;
        const uint16_t r = static_cast<uint16_t>(expect[2 * f + 1]) ^ 0x8000;
        ASSERT_EQ(q[2 * f], static_cast<uint16_t>(l ^ 0xFFFF)) << "left, frame " << f;
        ASSERT_EQ(q[2 * f + 1], r) << "right, frame " << f;
        if (f < 1024) {
            ASSERT_EQ(e->scope_left[f], l) << f;
            ASSERT_EQ(e->scope_right[f], r) << f;
        }
        loud += l > 0x9000;
    }
    EXPECT_GT(loud, 100) << "the fixture should be loud";
    EXPECT_EQ(e->scope_length, 1024);
    EXPECT_EQ(e->scope_left, xaudio_scope_left);
    EXPECT_EQ(e->scope_right, xaudio_scope_right);
    EXPECT_EQ(e->frequency, 44100);
    EXPECT_EQ(e->stereo, 1);
    EXPECT_EQ(e->layer, 3);
    EXPECT_EQ(e->mpeg_version, 1);
}

// LibAMP with surround: the right channel is inverted, and only from the decode step after
// the one that saw the flag.
TEST_F(Engine, LibampSurroundInvertsRightFromTheNextStep) {
    const std::string path = engine_fixture::tone({44100, 2, 3, false, 1.0, 440.0, 660.0});
    std::vector<int16_t> expect(2 * 2 * AMP_STREAM_BUFFER);
    {
        ampdecoder::decoder d;
        ASSERT_TRUE(d.open(path.c_str(), 44100, 0));
        ASSERT_EQ(d.read(expect.data(), 2 * AMP_STREAM_BUFFER), 2 * AMP_STREAM_BUFFER);
    }
    start(0);
    amp_reverse_phase = 0;  // as the kit starts
    ASSERT_NE(e->open(path.c_str()), 0);
    e->surround = -1;
    card().free_buffers = 2;
    ASSERT_EQ(e->decode_frame(), 1);
    ASSERT_EQ(e->decode_frame(), 1);
    ASSERT_EQ(card().queued.size(), 2u);
    for (int f = 0; f < 2 * AMP_STREAM_BUFFER; ++f) {
        const std::vector<uint16_t> &q = card().queued[f / AMP_STREAM_BUFFER];
        const int at = f % AMP_STREAM_BUFFER;
        const uint16_t l = static_cast<uint16_t>(expect[2 * f]) ^ 0x8000;
        uint16_t r = static_cast<uint16_t>(expect[2 * f + 1]) ^ 0x8000;
        if (f >= AMP_STREAM_BUFFER) r ^= 0xFFFF;
        ASSERT_EQ(q[2 * at], l) << "left, frame " << f;
        ASSERT_EQ(q[2 * at + 1], r) << "right, frame " << f;
    }
}

// LibAMP's scope: both pointers at the 1024-frame block of the stream buffer now heard, the
// values interleaved as queued; null while the stream shows no play position.
TEST_F(Engine, LibampScopeLayout) {
    start(0);
    ASSERT_NE(e->open(engine_fixture::tone({48000, 2, 2, false, 1.0, 440.0, 0}).c_str()), 0);
    EXPECT_EQ(e->frequency, 48000);
    EXPECT_EQ(card().stream_rates.back(), 44100);  // played at the mixer's rate
    card().position = 2 * AMP_STREAM_BUFFER - 1000;  // in the second buffer, its 2nd block of 1024
    card().free_buffers = 2;
    ASSERT_EQ(e->decode_frame(), 1);
    EXPECT_EQ(e->scope_length, 1024);
    const uint16_t *data = static_cast<const uint16_t *>(amp_stream()->samp->data);
    EXPECT_EQ(e->scope_left, e->scope_right);
    EXPECT_EQ(e->scope_left, data + 3 * 1024 * 2);
    ASSERT_EQ(e->decode_frame(), 1);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(e->scope_left[i], card().queued[1][1024 * 2 + i]) << i;
    card().position = -1;
    e->decode_frame();
    EXPECT_EQ(e->scope_left, nullptr);
    EXPECT_EQ(e->scope_right, nullptr);
    EXPECT_EQ(e->scope_length, 1024);
    // The play time is that of the position heard.
    card().position = AMP_STREAM_BUFFER + 10;
    e->decode_frame();
    EXPECT_EQ(e->elapsed_seconds, 0);
}

struct seek_case {
    int rate, layer, channels, seconds, frames;
};

// LibAMP seeks n * samprat / pollsize frames, the product first, truncated toward zero.
TEST_F(Engine, LibampSeekArithmetic) {
    const seek_case cases[] = {
        {44100, 3, 2, 1, 38}, {32000, 3, 2, 1, 27}, {32000, 2, 1, 2, 55},  // 64000/1152 = 55.5
        {22050, 3, 1, 1, 38}, {24000, 3, 2, 3, 125}, {16000, 2, 1, 1, 13},
    };
    start(0);
    for (const seek_case &c : cases) {
        ASSERT_NE(e->open(engine_fixture::tone({c.rate, c.channels, c.layer, false, 6.0, 440.0, 0}).c_str()), 0);
        card().free_buffers = 200;
        for (int i = 0; i < 100; ++i) e->decode_frame();
        const long long at = amp_decoder_frame();
        ASSERT_GT(at, c.frames) << c.rate;
        e->rewind(c.seconds);
        EXPECT_EQ(amp_decoder_frame(), at - c.frames) << c.rate << " Hz, " << c.seconds << " s back";
        e->fast_forward(c.seconds);
        EXPECT_EQ(amp_decoder_frame(), at) << c.rate << " Hz, " << c.seconds << " s on";
        e->rewind(1000);
        EXPECT_LE(amp_decoder_frame(), 1) << "never before the first frame";
    }
}

// XAudio seeks to the time code's whole seconds plus or minus n: at 1:00:05, one second on
// goes to 1:00:06. The file is an hour of one layer II frame repeated.
TEST_F(Engine, XaudioSeekFromTheTimeCode) {
    const std::string wav = engine_fixture::dir() + "/hour_src.wav";
    const std::string one = engine_fixture::dir() + "/hour_src.mp2";
    ASSERT_TRUE(engine_fixture::run("sox -q -n -r 16000 -c 1 -b 16 '" + wav + "' synth 0.5 sine 440 gain -6"));
    ASSERT_TRUE(engine_fixture::run("twolame --quiet -m m -b 8 '" + wav + "' '" + one + "'"));
    const std::vector<unsigned char> src = engine_fixture::read_file(one);
    ASSERT_GE(src.size(), 72u * 3);
    ASSERT_EQ(src[0], 0xFF);
    const size_t frame = 72;  // 144 * 8000 / 16000 bytes, no padding
    std::vector<unsigned char> hour;
    hour.reserve(frame * 50100);
    for (int i = 0; i < 50100; ++i) hour.insert(hour.end(), src.begin() + frame, src.begin() + 2 * frame);
    const std::string path = engine_fixture::write_file("hour.mp2", hour);
    start(1);
    ASSERT_NE(e->open(path.c_str()), 0);
    EXPECT_EQ(e->frequency, 16000);
    EXPECT_EQ(e->mpeg_version, 2);
    EXPECT_EQ(e->stereo, 0);
    EXPECT_NEAR(xaudio_decoder->status->duration, 3607.2, 1.0);
    xaudio_decoder->status->timecode = xa_timecode{1, 0, 5, 50};
    e->fast_forward(1);
    xa_timecode t = xaudio_decoder->status->timecode;
    EXPECT_EQ(t.h * 3600 + t.m * 60 + t.s, 3606);
    card().free_buffers = 1;
    ASSERT_EQ(e->decode_frame(), 1);
    EXPECT_EQ(e->elapsed_seconds, 3606);
    xaudio_decoder->status->timecode = xa_timecode{1, 0, 5, 99};
    e->rewind(2);
    t = xaudio_decoder->status->timecode;
    EXPECT_EQ(t.h * 3600 + t.m * 60 + t.s, 3603);
    e->rewind(5000);
    EXPECT_EQ(xaudio_decoder->status->timecode.h * 3600 + xaudio_decoder->status->timecode.s, 0);
}

// Seeks by the extreme numbers ffwd_rew_speed may hold: computed in 64 bits on both engines
// (no overflow for the sanitizer to catch), to the start or past the end, and play goes on to
// the end of the stream.
TEST_F(Engine, ExtremeSeeks) {
    for (int engine : {0, 1}) {
        SCOPED_TRACE(engine);
        start(engine);
        ASSERT_NE(e->open(engine_fixture::tone({}).c_str()), 0);
        card().free_buffers = 200;
        for (int i = 0; i < 20; ++i) e->decode_frame();
        e->rewind(INT_MIN);
        e->rewind(INT_MAX);
        e->decode_frame();
        EXPECT_LE(e->elapsed_seconds, 1);
        e->fast_forward(INT_MIN);
        e->fast_forward(INT_MAX);
        card().free_buffers = 100000;
        int r = 0;
        for (int i = 0; i < 5000 && r >= 0; ++i) r = e->decode_frame();
        EXPECT_LT(r, 0) << "the stream did not end after a seek past its end";
        e->close("");
        audio_exit();
        audio_engine_current = nullptr;
    }
}

// A seek shows its new time at once on both engines, and the blocks queued before the jump
// (LibAMP still hears them for a moment) no longer bring the old time back: the time on the
// status line stood still for a second after [ or ].
TEST_F(Engine, SeekTimeFollowsAtOnce) {
    for (int engine : {0, 1}) {
        SCOPED_TRACE(engine);
        start(engine);
        ASSERT_NE(e->open(engine_fixture::tone({44100, 2, 3, false, 6.0, 440.0, 0}).c_str()), 0);
        card().free_buffers = 4;
        for (int i = 0; i < 4; ++i) e->decode_frame();
        EXPECT_EQ(e->elapsed_seconds, 0);
        e->fast_forward(4);
        EXPECT_EQ(e->elapsed_seconds, 4);
        card().position = AMP_STREAM_BUFFER + 10;  // a block queued before the jump is heard
        e->decode_frame();
        EXPECT_EQ(e->elapsed_seconds, 4);
        e->rewind(3);
        EXPECT_EQ(e->elapsed_seconds, 1);
        e->close("");
        audio_exit();
        audio_engine_current = nullptr;
    }
}

// LibAMP at the end: 0 while the end is still heard (silence queued behind it, in every free
// buffer at once), then -1; by then the whole stream holds silence, so a stream nobody feeds
// replays nothing audible. fill_buffer after the end: -1 at once.
TEST_F(Engine, LibampEndOfTrack) {
    start(0);
    ASSERT_NE(e->open(engine_fixture::tone({44100, 2, 3, false, 0.3, 440.0, 0}).c_str()), 0);
    card().free_buffers = 1000;
    std::vector<int> results;
    for (int i = 0; i < 40 && (results.empty() || results.back() >= 0); ++i) results.push_back(e->decode_frame());
    ASSERT_EQ(results.back(), -1);
    const size_t decoded = static_cast<size_t>(std::count(results.begin(), results.end(), 1));
    EXPECT_NEAR(static_cast<double>(decoded), 0.3 * 44100 / AMP_STREAM_BUFFER, 1.5);
    // One zero: the step that meets the end fills every free buffer with silence at once (here
    // both), because it is the last step of its pass and a buffer it left would replay old
    // audio before the next pass.
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 1);
    const uint16_t *data = static_cast<const uint16_t *>(amp_stream()->samp->data);
    for (size_t i = 0; i < amp_stream()->samp->len * 2; ++i) ASSERT_EQ(data[i], 0x8000) << i;
    EXPECT_EQ(e->fill_buffer(), -1);
    EXPECT_EQ(e->decode_frame(), -1);
}

// LibAMP at the end, with a half of several buffers free at once (the PulseAudio driver's
// halves hold four): the step that meets the end leaves none of them with old audio, and the
// play time stays at the end.
TEST_F(Engine, LibampEndFillsEveryFreeBuffer) {
    start(0);
    ASSERT_NE(e->open(engine_fixture::tone({44100, 2, 3, false, 0.3, 440.0, 0}).c_str()), 0);
    int r = 1;
    for (int i = 0; i < 40 && r == 1; ++i) {
        card().free_buffers = 2;
        r = e->decode_frame();
    }
    ASSERT_EQ(r, 0);
    EXPECT_EQ(card().free_buffers, 0);  // both free buffers were filled by that one step
    const uint16_t *data = static_cast<const uint16_t *>(amp_stream()->samp->data);
    for (size_t i = 0; i < amp_stream()->samp->len; ++i) ASSERT_EQ(data[i], 0x8000) << i;
    EXPECT_EQ(e->decode_frame(), -1);
}

// XAudio at the end: silence in the buffers behind it; -1 once the whole stream holds it, and
// fill_buffer after that: -1 at once.
TEST_F(Engine, XaudioEndOfTrack) {
    start(1);
    ASSERT_NE(e->open(engine_fixture::tone({22050, 1, 2, false, 0.3, 440.0, 0}).c_str()), 0);
    EXPECT_EQ(e->stereo, 0);
    EXPECT_EQ(card().stream_rates.back(), 44100);
    card().free_buffers = 1000;
    int r = 0, steps = 0;
    while ((r = e->decode_frame()) == 1) ++steps;
    EXPECT_EQ(r, -1);
    EXPECT_NEAR(steps, 0.3 * 44100 / 1152, 2);
    for (uint16_t v : card().queued.back()) ASSERT_EQ(v, 0x8000);
    card().free_buffers = 0;
    EXPECT_EQ(e->fill_buffer(), -1);
}

// The end of a track on both engines with a stream of four buffers a half (as Allegro makes
// one when a sound fragment is longer than a buffer): each time a half comes free the player
// runs decode steps until one gives no frame, and that leaves no free buffer to replay what it
// held, also behind the end; -1 comes only once the whole stream holds silence, after all
// of the track was queued.
TEST_F(Engine, EndOfTrackWithLongHalves) {
    for (int engine : {0, 1}) {
        SCOPED_TRACE("engine " + std::to_string(engine));
        start(engine);
        card().half_buffers = 4;
        ASSERT_NE(e->open(engine_fixture::tone({44100, 2, 3, false, 0.5, 440.0, 0}).c_str()), 0);
        const AUDIOSTREAM *s = engine == 0 ? amp_stream() : xaudio_stream;
        ASSERT_NE(s, nullptr);
        int r = 0, halves = 0;
        while (r >= 0 && halves++ < 100) {
            card().free_buffers = 4;  // the half the voice just left
            for (int steps = 0; steps < 32 && (r = e->decode_frame()) == 1; ++steps) {
            }
            if (r >= 0) {
                EXPECT_EQ(card().free_buffers, 0) << "a pass left free buffers unfilled, half " << halves;
            }
        }
        ASSERT_EQ(r, -1);
        const uint16_t *data = static_cast<const uint16_t *>(s->samp->data);
        for (size_t i = 0; i < s->samp->len * 2; ++i) ASSERT_EQ(data[i], 0x8000) << i;
        size_t loud = 0;
        for (const auto &b : card().queued)
            if (std::any_of(b.begin(), b.end(), [](uint16_t v) { return v != 0x8000; })) ++loud;
        EXPECT_GE(loud * static_cast<size_t>(s->len), static_cast<size_t>(0.45 * 44100));
        e->close("");
        audio_exit();
        audio_engine_current = nullptr;
        card().queued.clear();
    }
}

// LibAMP, open of a file that cannot be read: 0, and the stream values stay those of the file
// loaded before. The decode steps then give -1.
TEST_F(Engine, LibampFailedOpenKeepsStreamValues) {
    start(0);
    ASSERT_NE(e->open(engine_fixture::tone({32000, 1, 2, false, 0.5, 440.0, 0}).c_str()), 0);
    card().free_buffers = 1;
    ASSERT_EQ(e->decode_frame(), 1);
    ASSERT_NE(e->scope_left, nullptr);
    const audio_engine before = *e;
    EXPECT_EQ(e->open((engine_fixture::dir() + "/missing.mp3").c_str()), 0);
    EXPECT_EQ(e->frequency, 32000);
    EXPECT_EQ(e->frequency, before.frequency);
    EXPECT_EQ(e->bitrate, before.bitrate);
    EXPECT_EQ(e->layer, 2);
    EXPECT_EQ(e->mpeg_version, 1);
    EXPECT_EQ(e->stereo, 0);
    card().free_buffers = 5;
    EXPECT_EQ(e->decode_frame(), -1);
    EXPECT_TRUE(card().live.empty()) << "the earlier file's stream is released";
    EXPECT_EQ(e->scope_left, nullptr) << "no pointer into the released stream buffer";
    EXPECT_EQ(e->scope_length, 0);
}

// After a fade to volume 0 (Allegro then zeroes the voice) the voice is given its level back
// as soon as the global volume is up again, and a new stream starts heard.
TEST_F(Engine, VoiceLevelBackAfterFade) {
    for (int n : {0, 1}) {
        start(n);
        ASSERT_NE(e->open(engine_fixture::tone({}).c_str()), 0);
        const int voice = card().live.back()->s.voice;
        card().free_buffers = 100;
        card().digi = 0;
        card().volumes[voice] = 0;
        e->decode_frame();
        EXPECT_EQ(card().volumes[voice], 0) << "silent while the volume is 0";
        card().digi = 180;
        e->decode_frame();
        EXPECT_EQ(card().volumes[voice], 255) << "engine " << n;
        e->close("");
        audio_exit();
        audio_engine_current = nullptr;
    }
}

// Hostile files through both engines: the open fails cleanly or the track plays to its end.
TEST_F(Engine, HostileFilesEndTheTrack) {
    for (int n : {0, 1}) {
        start(n);
        for (const auto &h : engine_fixture::hostile_files()) {
            if (!e->open(h.path.c_str())) continue;
            card().free_buffers = 100000;
            int r = 0, steps = 0;
            while ((r = e->decode_frame()) >= 0 && steps < 5000) ++steps;
            EXPECT_LT(r, 0) << h.what << ", engine " << n;
            e->close(h.path.c_str());
        }
        audio_exit();
        audio_engine_current = nullptr;
    }
}

}  // namespace
