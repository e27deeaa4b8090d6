// Decode steps of both engines against libmpg123's own frame decode, on a stand-in sound card
// that always has a free buffer. Items are sample frames of output, so the rates compare.
#include "core/engine.h"
#include "tests/unit/engine_fake_stream.h"
#include "tests/unit/engine_fixture.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

namespace {

// A 10-second 44100 Hz stereo layer III tone, made once.
const std::string &fixture() {
    static const std::string path = engine_fixture::tone({44100, 2, 3, false, 10.0, 440.0, 660.0});
    return path;
}

// One engine's decode step, the file opened again whenever it ends.
void engine_step(benchmark::State &state, int engine, int frames_per_step) {
    engine_fake_stream::installed card;
    if (fixture().empty() || !audio_init(engine)) {
        state.SkipWithError("no fixture or engine");
        return;
    }
    audio_engine *e = audio_engine_current;
    e->open(fixture().c_str());
    for (auto _ : state) {
        engine_fake_stream::card().free_buffers = 1;
        engine_fake_stream::card().queued.clear();
        int r = e->decode_frame();
        if (r < 0) {
            state.PauseTiming();
            e->close("");
            e->open(fixture().c_str());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * frames_per_step);
    e->close("");
    audio_exit();
    audio_engine_current = nullptr;
}

void BM_LibampDecodeStep(benchmark::State &state) { engine_step(state, 0, 2048); }
void BM_XaudioDecodeStep(benchmark::State &state) { engine_step(state, 1, 1152); }

// A decode step when the stream has no free buffer: it must return at once.
void BM_DecodeStepNoFreeBuffer(benchmark::State &state) {
    engine_fake_stream::installed card;
    if (fixture().empty() || !audio_init(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no fixture or engine");
        return;
    }
    audio_engine *e = audio_engine_current;
    e->open(fixture().c_str());
    engine_fake_stream::card().free_buffers = 0;
    for (auto _ : state) benchmark::DoNotOptimize(e->decode_frame());
    e->close("");
    audio_exit();
    audio_engine_current = nullptr;
}

// libmpg123's own frame decode of the same file, for comparison.
void BM_Mpg123DecodeFrame(benchmark::State &state) {
    mpg123_init();
    int err = 0;
    mpg123_handle *h = mpg123_new(nullptr, &err);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (fixture().empty() || mpg123_open(h, fixture().c_str()) != MPG123_OK) {
        state.SkipWithError("cannot open the fixture");
        mpg123_delete(h);
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        off_t num = 0;
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        int r = mpg123_decode_frame(h, &num, &audio, &bytes);
        if (r == MPG123_DONE || r == MPG123_ERR) {
            state.PauseTiming();
            mpg123_seek_frame(h, 0, SEEK_SET);
            state.ResumeTiming();
        }
        frames += static_cast<long>(bytes / 4);
        benchmark::DoNotOptimize(audio);
    }
    state.SetItemsProcessed(frames);
    mpg123_delete(h);
}

}  // namespace

BENCHMARK(BM_LibampDecodeStep);
BENCHMARK(BM_XaudioDecodeStep);
BENCHMARK(BM_DecodeStepNoFreeBuffer)->Arg(0)->Arg(1);
BENCHMARK(BM_Mpg123DecodeFrame);
