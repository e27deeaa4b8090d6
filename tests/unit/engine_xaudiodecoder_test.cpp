// The XAudio kit: blocks of exactly 1152 stereo frames at 44100 Hz whatever the file, the
// stream values, the silent padding at the end, ID3v2 tags, seeks to a time, and hostile files.
#include "engine_fixture.h"
#include "platform/sound/xaudiodecoder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

namespace {

// A decoder with the file input module, freed at the end of the test.
struct kit_decoder {
    xa_decoder *d = nullptr;
    xa_input_module module{};
    kit_decoder() {
        EXPECT_EQ(decoder_new(&d), XA_SUCCESS);
        file_input_module_register(&module);
        decoder_input_module_register(d, &module);
    }
    ~kit_decoder() { decoder_delete(d); }
    int open(const std::string &path) {
        decoder_input_new(d, path.c_str(), -1);
        return decoder_input_open(d);
    }
    // Every block until the end; the number of blocks in *blocks.
    std::vector<int16_t> decode_all(int *blocks = nullptr, int limit = 5000) {
        std::vector<int16_t> pcm;
        int16_t block[2 * XA_FRAMES_PER_DECODE];
        int n = 0;
        while (n < limit && decoder_decode(d, block) == XA_SUCCESS) {
            EXPECT_EQ(d->output_buffer->size, 4608);
            pcm.insert(pcm.end(), block, block + 2 * XA_FRAMES_PER_DECODE);
            ++n;
        }
        EXPECT_EQ(d->output_buffer->size, 0);
        if (blocks) *blocks = n;
        return pcm;
    }
};

struct format_case {
    int rate, channels, layer;
    bool vbr;
    int level;
};

class XaudioFormats : public ::testing::TestWithParam<format_case> {};

// Every file comes out at 44100 Hz in stereo with its pitch kept; mono is on both channels.
TEST_P(XaudioFormats, PitchAtTheStreamRate) {
    const format_case c = GetParam();
    const std::string path = engine_fixture::tone({c.rate, c.channels, c.layer, c.vbr, 2.0, 440.0, 0});
    ASSERT_FALSE(path.empty());
    kit_decoder k;
    ASSERT_EQ(k.open(path), XA_SUCCESS);
    EXPECT_EQ(k.d->status->frequency, c.rate);
    EXPECT_EQ(k.d->status->layer, c.layer);
    EXPECT_EQ(k.d->status->level, c.level);
    EXPECT_GT(k.d->status->bitrate, 0);
    EXPECT_EQ(k.d->output_buffer->stereo, c.channels == 2);
    // Two seconds, and with layer III the coder's delay and padding (not cut away here).
    EXPECT_GT(k.d->status->duration, 1.95);
    EXPECT_LT(k.d->status->duration, 2.25);
    int blocks = 0;
    const std::vector<int16_t> pcm = k.decode_all(&blocks);
    EXPECT_GT(blocks * 1152.0, 1.95 * 44100);
    EXPECT_LT(blocks * 1152.0, 2.25 * 44100);
    EXPECT_NEAR(engine_fixture::frequency(pcm, pcm.size() / 4, pcm.size() * 3 / 4, 2, 44100), 440.0, 0.44);
    EXPECT_NEAR(engine_fixture::frequency(pcm, pcm.size() / 4 + 1, pcm.size() * 3 / 4, 2, 44100), 440.0, 0.44);
    if (c.channels == 1) {
        for (size_t i = 0; i < pcm.size(); i += 2) ASSERT_EQ(pcm[i], pcm[i + 1]) << "frame " << i / 2;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, XaudioFormats,
    ::testing::Values(format_case{44100, 2, 3, false, 1}, format_case{48000, 1, 3, true, 1},
                      format_case{32000, 2, 3, false, 1}, format_case{24000, 1, 3, true, 2},
                      format_case{22050, 2, 3, false, 2}, format_case{16000, 1, 3, false, 2},
                      format_case{12000, 2, 3, false, 2}, format_case{8000, 1, 3, false, 2},
                      format_case{48000, 2, 2, false, 1}, format_case{44100, 1, 2, false, 1},
                      format_case{32000, 2, 2, false, 1}, format_case{24000, 1, 2, false, 2},
                      format_case{22050, 2, 2, false, 2}, format_case{16000, 2, 2, false, 2}));

// The last block is padded with silence; after it every call reports the end with size 0.
// The file is cut inside the tone, so the sound runs loud up to where the padding begins.
TEST(XaudioKit, LastBlockPaddedThenEnd) {
    std::vector<unsigned char> bytes = engine_fixture::read_file(engine_fixture::tone({24000, 2, 3, false, 1.0, 440.0, 0}));
    bytes.resize(bytes.size() * 6 / 10);
    kit_decoder k;
    ASSERT_EQ(k.open(engine_fixture::write_file("cut_tone.mp3", bytes)), XA_SUCCESS);
    const std::vector<int16_t> pcm = k.decode_all();
    ASSERT_GE(pcm.size(), 2u * 1152);
    const size_t frames = pcm.size() / 2;
    size_t silent_tail = 0;
    while (silent_tail < frames && pcm[2 * (frames - 1 - silent_tail)] == 0 && pcm[2 * (frames - 1 - silent_tail) + 1] == 0)
        ++silent_tail;
    EXPECT_GT(silent_tail, 0u);
    EXPECT_LT(silent_tail, 1152u);
    int loudest = 0;
    for (size_t i = frames - silent_tail - 300; i < frames - silent_tail; ++i)
        loudest = std::max(loudest, std::abs(static_cast<int>(pcm[2 * i])));
    EXPECT_GT(loudest, 1000) << "the sound should run up to the padding";
    int16_t block[2 * XA_FRAMES_PER_DECODE];
    EXPECT_NE(decoder_decode(k.d, block), XA_SUCCESS);
    EXPECT_EQ(k.d->output_buffer->size, 0);
}

// A tag in front of the audio is skipped: the same sound comes out as without it.
TEST(XaudioKit, Id3v2TagSkipped) {
    const std::string plain = engine_fixture::tone({44100, 2, 2, false, 0.5, 440.0, 0});
    std::vector<unsigned char> bytes = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x08, 0x00};  // 1024 bytes
    std::vector<unsigned char> body(1024, 0);
    body[0] = 'T'; body[1] = 'I'; body[2] = 'T'; body[3] = '2';
    body[100] = 0xFF; body[101] = 0xFB; body[102] = 0x90;  // a sync pattern inside the tag
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::vector<unsigned char> audio = engine_fixture::read_file(plain);
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    const std::string tagged = engine_fixture::write_file("tagged.mp3", bytes);
    kit_decoder a, b;
    ASSERT_EQ(a.open(plain), XA_SUCCESS);
    ASSERT_EQ(b.open(tagged), XA_SUCCESS);
    EXPECT_EQ(a.decode_all(), b.decode_all());
}

// Seeks go to a time; the time code then reads it. A negative time is 0; past the end, the
// input is over.
TEST(XaudioKit, SeekToTime) {
    kit_decoder k;
    ASSERT_EQ(k.open(engine_fixture::tone({32000, 2, 2, false, 4.0, 440.0, 0})), XA_SUCCESS);
    int16_t block[2 * XA_FRAMES_PER_DECODE];
    ASSERT_EQ(decoder_decode(k.d, block), XA_SUCCESS);
    EXPECT_EQ(decoder_input_seek_to_time(k.d, 2.0f), XA_SUCCESS);
    EXPECT_EQ(k.d->status->timecode.s, 2);
    int blocks = 0;
    k.decode_all(&blocks);
    EXPECT_NEAR(blocks * 1152.0 / 44100, 2.0, 0.15);  // the second half of the file is left
    EXPECT_EQ(decoder_input_seek_to_time(k.d, -3.0f), XA_SUCCESS);
    EXPECT_EQ(k.d->status->timecode.s, 0);
    k.decode_all(&blocks);
    EXPECT_NEAR(blocks * 1152.0 / 44100, 4.0, 0.15);
    EXPECT_EQ(decoder_input_seek_to_time(k.d, 60.0f), XA_SUCCESS);
    EXPECT_NE(decoder_decode(k.d, block), XA_SUCCESS);
}

// Decoding without an open input is an error, and so is an input that cannot be opened.
TEST(XaudioKit, NoInput) {
    kit_decoder k;
    int16_t block[2 * XA_FRAMES_PER_DECODE];
    EXPECT_NE(decoder_decode(k.d, block), XA_SUCCESS);
    EXPECT_NE(decoder_input_open(k.d), XA_SUCCESS);
    EXPECT_NE(decoder_input_seek_to_time(k.d, 1.0f), XA_SUCCESS);
    EXPECT_EQ(decoder_input_close(k.d), XA_SUCCESS);
}

// A file whose sample rate changes in the middle (two files of other rates one after the
// other) plays on at the new rate, converted to 44100 Hz with its pitch kept; a rate that
// only a frame or two of junk claim does not change anything (the hostile files show that).
TEST(XaudioKit, RateChangeInsideAFile) {
    struct {
        int first, second;
    } cases[] = {{44100, 32000}, {32000, 48000}, {22050, 44100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        std::vector<unsigned char> bytes = engine_fixture::read_file(engine_fixture::tone({c.first, 2, 3, false, 1.0, 440.0, 0}));
        const std::vector<unsigned char> tail = engine_fixture::read_file(engine_fixture::tone({c.second, 2, 3, false, 1.0, 660.0, 0}));
        ASSERT_FALSE(bytes.empty());
        ASSERT_FALSE(tail.empty());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        kit_decoder k;
        ASSERT_EQ(k.open(engine_fixture::write_file("changing.mp3", bytes)), XA_SUCCESS);
        EXPECT_EQ(k.d->status->frequency, c.first);
        int blocks = 0;
        const std::vector<int16_t> pcm = k.decode_all(&blocks);
        EXPECT_GT(blocks * 1152.0, 1.95 * 44100);
        EXPECT_LT(blocks * 1152.0, 2.25 * 44100);
        const size_t second = 2 * 44100;  // values per second of stereo
        EXPECT_NEAR(engine_fixture::frequency(pcm, second / 4, second * 3 / 4, 2, 44100), 440.0, 0.44);
        EXPECT_NEAR(engine_fixture::frequency(pcm, second * 5 / 4, second * 7 / 4, 2, 44100), 660.0, 0.66);
    }
}

// Damaged files and files that are not MPEG either fail to open or play what is decodable,
// and decoding always comes to an end.
TEST(XaudioKit, HostileFiles) {
    int good = 0;
    {
        kit_decoder k;
        ASSERT_EQ(k.open(engine_fixture::tone({})), XA_SUCCESS);
        k.decode_all(&good);
    }
    for (const auto &h : engine_fixture::hostile_files()) {
        kit_decoder k;
        const std::string what = h.what;
        const int r = k.open(h.path);
        if (what == "empty file" || what == "missing file" || what == "ID3v2 tag claiming 200 MB") {
            EXPECT_NE(r, XA_SUCCESS) << what;
        }
        if (r != XA_SUCCESS) continue;
        int blocks = 0;
        k.decode_all(&blocks);
        EXPECT_LT(blocks, 5000) << what;
        if (what == "junk in the middle") {
            EXPECT_GT(blocks, good * 3 / 4) << what;  // the junk is 1/8 of the file
        }
        if (what == "truncated in a frame") {
            EXPECT_GT(blocks, good / 4) << what;
            EXPECT_LT(blocks, good / 2) << what;
        }
    }
}

}  // namespace
