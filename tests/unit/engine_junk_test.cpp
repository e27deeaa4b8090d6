// Both decoding cores on long stretches of junk: a file whose first megabyte holds no frame is
// refused, shorter junk at the start or in the middle and a 10 MB ID3v2 tag are passed over
// and the whole tone plays, and a signal request ends the program during an open or a decode.
#include "engine_fixture.h"
#include "platform/sound/ampdecoder.h"
#include "platform/sound/xaudiodecoder.h"
#include "platform/system/wake.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace {

// One decoding core behind the calls these tests make.
struct core {
    virtual ~core() = default;
    // Opens the file; true on success.
    virtual bool open(const std::string &path) = 0;
    // Decodes to the end; the seconds of sound handed out.
    virtual double decode_all() = 0;
};

// LibAMP's core, decoding at 44100 Hz.
struct amp_core : core {
    ampdecoder::decoder d;
    bool open(const std::string &path) override { return d.open(path.c_str(), 44100, 0); }
    double decode_all() override {
        std::vector<int16_t> block(2 * 4096);
        long long frames = 0;
        while (int got = d.read(block.data(), 4096)) frames += got;
        return static_cast<double>(frames) / 44100.0;
    }
};

// XAudio's core with its file input module.
struct xaudio_core : core {
    xa_decoder *d = nullptr;
    xa_input_module module{};
    xaudio_core() {
        decoder_new(&d);
        file_input_module_register(&module);
        decoder_input_module_register(d, &module);
    }
    ~xaudio_core() override { decoder_delete(d); }
    bool open(const std::string &path) override {
        decoder_input_new(d, path.c_str(), -1);
        return decoder_input_open(d) == XA_SUCCESS;
    }
    double decode_all() override {
        int16_t block[2 * XA_FRAMES_PER_DECODE];
        long long blocks = 0;
        while (decoder_decode(d, block) == XA_SUCCESS) ++blocks;
        return static_cast<double>(blocks * XA_FRAMES_PER_DECODE) / XA_OUTPUT_RATE;
    }
};

// A core by engine number: 0 LibAMP's, 1 XAudio's.
std::unique_ptr<core> make_core(int engine) {
    if (engine == 0) return std::make_unique<amp_core>();
    return std::make_unique<xaudio_core>();
}

using bytes = std::vector<unsigned char>;

// The bytes of a two-second stereo tone at 44100 Hz.
const bytes &tone() {
    static const bytes b = engine_fixture::read_file(engine_fixture::tone({44100, 2, 3, false, 2.0, 440.0, 0}));
    return b;
}

// `n` bytes of junk: zeros, or noise from a fixed seed.
bytes junk(size_t n, bool noise) {
    bytes b(n, 0);
    uint32_t seed = 99;
    if (noise)
        for (auto &c : b) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<unsigned char>(seed >> 16);
        }
    return b;
}

// An ID3v2.3 tag of `size` bytes after its header, filled with noise.
bytes id3v2(size_t size) {
    bytes b = {'I', 'D', '3', 3, 0, 0, static_cast<unsigned char>(size >> 21 & 0x7F),
               static_cast<unsigned char>(size >> 14 & 0x7F), static_cast<unsigned char>(size >> 7 & 0x7F),
               static_cast<unsigned char>(size & 0x7F)};
    const bytes body = junk(size, true);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The parts one after the other.
bytes join(std::initializer_list<bytes> parts) {
    bytes out;
    for (const bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct junk_case {
    const char *what;
    bytes data;
    double seconds;  // the sound that must come out, 0 when the file must be refused
};

// Each case on both cores.
TEST(DecoderJunk, RefusedOrPlayedWhole) {
    ASSERT_FALSE(tone().empty()) << "fixture not made";
    const junk_case cases[] = {
        {"2 MB of zeros, then a tone", join({junk(2 << 20, false), tone()}), 0},
        {"2 MB of noise, then a tone", join({junk(2 << 20, true), tone()}), 0},
        {"256 KB of zeros, then a tone", join({junk(256 << 10, false), tone()}), 2.0},
        {"a tone, 64 KB of zeros, a tone", join({tone(), junk(64 << 10, false), tone()}), 4.0},
        {"a tone, 64 KB of noise, a tone", join({tone(), junk(64 << 10, true), tone()}), 4.0},
        {"a 10 MB ID3v2 tag, then a tone", join({id3v2(10 << 20), tone()}), 2.0},
    };
    for (const junk_case &c : cases) {
        const std::string path = engine_fixture::write_file("junk_case.mp3", c.data);
        for (int engine : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", engine " + std::to_string(engine));
            std::unique_ptr<core> k = make_core(engine);
            const bool opened = k->open(path);
            if (c.seconds == 0) {
                EXPECT_FALSE(opened);
                continue;
            }
            ASSERT_TRUE(opened);
            // The whole sound, give or take the coder's delay and padding (and a few noise
            // frames that pass for audio).
            EXPECT_GT(k->decode_all(), c.seconds - 0.1);
        }
    }
}

// A signal request ends the program from inside the open's search for the first frame and from
// inside a decode, by the request's way out (exit code 128 + the signal).
TEST(DecoderJunkDeathTest, SignalRequestEndsTheScanAndTheDecode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(tone().empty()) << "fixture not made";
    const std::string searched = engine_fixture::write_file("searched.mp3", join({junk(900 << 10, true), tone()}));
    bytes longer;
    for (int i = 0; i < 8; ++i) longer = join({longer, tone()});
    const std::string playing = engine_fixture::write_file("playing.mp3", longer);
    for (int engine : {0, 1}) {
        SCOPED_TRACE("engine " + std::to_string(engine));
        EXPECT_EXIT(
            {
                std::unique_ptr<core> k = make_core(engine);
                wake::request_signal(SIGTERM);
                k->open(searched);
                std::exit(0);
            },
            ::testing::ExitedWithCode(128 + SIGTERM), "");
        EXPECT_EXIT(
            {
                std::unique_ptr<core> k = make_core(engine);
                if (!k->open(playing)) std::exit(1);
                wake::request_signal(SIGTERM);
                k->decode_all();
                std::exit(0);
            },
            ::testing::ExitedWithCode(128 + SIGTERM), "");
    }
}

}  // namespace
