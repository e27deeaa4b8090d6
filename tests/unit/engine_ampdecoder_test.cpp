// The LibAMP kit's decoding core: pitch and stream values at every rate, layer and mode,
// frame-exact relative seeks, looping, and files that are damaged or not MPEG at all.
#include "engine_fixture.h"
#include "platform/sound/ampdecoder.h"

#include <gtest/gtest.h>

namespace {

using engine_fixture::tone_spec;

// Decodes the whole open file.
std::vector<int16_t> decode_all(ampdecoder::decoder &d, size_t limit_frames = 44100 * 30) {
    std::vector<int16_t> pcm;
    std::vector<int16_t> block(2048 * 2);
    while (pcm.size() / d.channels() < limit_frames) {
        const int got = d.read(block.data(), 2048);
        if (got == 0) break;
        pcm.insert(pcm.end(), block.begin(), block.begin() + got * d.channels());
    }
    return pcm;
}

struct format_case {
    int rate, channels, layer;
    bool vbr;
    int version, spf;
};

class AmpDecoderFormats : public ::testing::TestWithParam<format_case> {};

// The tone keeps its pitch whether decoded at the file's rate or resampled to 44100 Hz, and
// the stream values describe the file.
TEST_P(AmpDecoderFormats, PitchAndStreamValues) {
    const format_case c = GetParam();
    const std::string path = engine_fixture::tone({c.rate, c.channels, c.layer, c.vbr, 2.0, 440.0, 0});
    ASSERT_FALSE(path.empty()) << "fixture not made";
    for (int out_rate : {0, 44100}) {
        ampdecoder::decoder d;
        ASSERT_TRUE(d.open(path.c_str(), out_rate, 0));
        EXPECT_EQ(d.info().rate, c.rate);
        EXPECT_EQ(d.info().channels, c.channels);
        EXPECT_EQ(d.info().layer, c.layer);
        EXPECT_EQ(d.info().version, c.version);
        EXPECT_EQ(d.info().spf, c.spf);
        EXPECT_GT(d.info().bitrate, 0);
        EXPECT_EQ(d.out_rate(), out_rate ? out_rate : c.rate);
        const std::vector<int16_t> pcm = decode_all(d);
        const size_t frames = pcm.size() / c.channels;
        // Two seconds of sound, give or take the coder's delay and padding.
        EXPECT_NEAR(static_cast<double>(frames), 2.0 * d.out_rate(), 0.05 * d.out_rate());
        const double f = engine_fixture::frequency(pcm, pcm.size() / 4, pcm.size() * 3 / 4, c.channels, d.out_rate());
        EXPECT_NEAR(f, 440.0, 0.44) << "at output rate " << d.out_rate();
        EXPECT_TRUE(d.ended());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, AmpDecoderFormats,
    ::testing::Values(format_case{44100, 2, 3, false, 1, 1152}, format_case{48000, 1, 3, true, 1, 1152},
                      format_case{32000, 2, 3, true, 1, 1152}, format_case{24000, 2, 3, false, 2, 576},
                      format_case{22050, 1, 3, false, 2, 576}, format_case{16000, 2, 3, true, 2, 576},
                      format_case{11025, 1, 3, false, 2, 576}, format_case{8000, 2, 3, false, 2, 576},
                      format_case{44100, 1, 2, false, 1, 1152}, format_case{48000, 2, 2, false, 1, 1152},
                      format_case{32000, 1, 2, false, 1, 1152}, format_case{24000, 2, 2, false, 2, 1152},
                      format_case{22050, 2, 2, false, 2, 1152}, format_case{16000, 1, 2, false, 2, 1152}));

// Relative seeks move by whole MPEG frames from the decoding position, never before the first.
TEST(AmpDecoder, RelativeSeekInFrames) {
    ampdecoder::decoder d;
    ASSERT_TRUE(d.open(engine_fixture::tone({44100, 2, 3, false, 4.0, 440.0, 0}).c_str(), 0, 0));
    std::vector<int16_t> block(2 * 44100);
    d.read(block.data(), 44100);  // one second in
    const long long at = d.frame();
    d.seek_frames_rel(38);
    EXPECT_EQ(d.frame(), at + 38);
    EXPECT_NEAR(static_cast<double>(d.position()), (at + 38) * 1152.0, 1152.0 * 2);
    d.seek_frames_rel(-1000);
    EXPECT_EQ(d.frame(), 0);
    EXPECT_FALSE(d.ended());
    EXPECT_GT(d.read(block.data(), 1000), 0);
    // Past the end the file is over.
    d.seek_frames_rel(100000);
    std::vector<int16_t> rest = decode_all(d);
    EXPECT_LT(rest.size(), 4u * 1152);
    EXPECT_TRUE(d.ended());
}

// A looping file starts again at its end; one that does not, ends.
TEST(AmpDecoder, LoopingRestartsTheFile) {
    const std::string path = engine_fixture::tone({22050, 1, 3, false, 0.5, 440.0, 0});
    ampdecoder::decoder once, looped;
    ASSERT_TRUE(once.open(path.c_str(), 0, 0));
    ASSERT_TRUE(looped.open(path.c_str(), 0, 1));
    const size_t one = decode_all(once).size();
    EXPECT_GT(one, 0u);
    EXPECT_GE(decode_all(looped, 22050 * 3).size(), 3u * 22050);
    EXPECT_FALSE(looped.ended());
}

// Damaged files and files that are not MPEG either fail to open or play what can be decoded,
// and reading always comes to an end.
TEST(AmpDecoder, HostileFiles) {
    const size_t good = [] {
        ampdecoder::decoder d;
        EXPECT_TRUE(d.open(engine_fixture::tone({}).c_str(), 0, 0));
        return decode_all(d).size() / 2;
    }();
    for (const auto &h : engine_fixture::hostile_files()) {
        ampdecoder::decoder d;
        if (!d.open(h.path.c_str(), 0, 0)) {
            EXPECT_FALSE(d.is_open()) << h.what;
            std::vector<int16_t> block(4096);
            EXPECT_EQ(d.read(block.data(), 1024), 0) << h.what;
            continue;
        }
        const size_t frames = decode_all(d, 44100 * 60).size() / d.channels();
        EXPECT_TRUE(d.ended()) << h.what;
        if (std::string(h.what) == "junk in the middle") {
            // The damaged stretch (1/8 of the file) costs its frames, not the rest of the track.
            EXPECT_GT(frames, good * 3 / 4) << h.what;
        }
        if (std::string(h.what) == "truncated in a frame") {
            EXPECT_GT(frames, good / 4) << h.what;
            EXPECT_LT(frames, good / 2) << h.what;
        }
    }
    for (const char *name : {"empty file", "missing file", "ID3v2 tag claiming 200 MB"}) {
        for (const auto &h : engine_fixture::hostile_files())
            if (std::string(h.what) == name) {
                ampdecoder::decoder d;
                EXPECT_FALSE(d.open(h.path.c_str(), 0, 0)) << name;
            }
    }
}

// DOS-style paths reach the file: letter case and backslashes.
TEST(AmpDecoder, DosPath) {
    const std::string path = engine_fixture::tone({32000, 1, 2, false, 0.5, 440.0, 0});
    std::string dos = path;
    for (auto &c : dos) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The temporary folder's name is mixed case; the match ignores case.
    ampdecoder::decoder d;
    EXPECT_TRUE(d.open(dos.c_str(), 0, 0)) << dos;
}

}  // namespace
