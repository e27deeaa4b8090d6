// The per-pass cost of the level meter (1024 scope pairs and the scope bar) and of the
// time texts, in text mode, as the track loop runs them on every pass.
#include "core/engine.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/state.h"
#include "core/timetext.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A fake current engine holding one block of a sine tone as its scope.
struct scope_engine {
    audio_engine engine{};
    std::vector<uint16_t> samples;

    // Fills 1024 interleaved samples and makes this engine current.
    scope_engine() : samples(1024) {
        for (int i = 0; i < 1024; ++i)
            samples[i] = static_cast<uint16_t>(32768 + 20000 * std::sin(i * 0.0627));
        engine.scope_left = engine.scope_right = samples.data();
        engine.scope_length = 1024;
        engine.bitrate = 128;
        engine.frequency = 44100;
        audio_engine_current = &engine;
    }
};

// One meter pass: the samples, the level, the peak and the bar.
void BM_UpdateMeter(benchmark::State &state) {
    scope_engine e;
    graphical_output = 0;
    for (auto _ : state) benchmark::DoNotOptimize(vorn_update_meter());
    audio_engine_current = nullptr;
}
BENCHMARK(BM_UpdateMeter);

// One time-text pass, alternately with and without a rewrite.
void BM_UpdateTime(benchmark::State &state) {
    scope_engine e;
    current_file_size = 4180000;
    int second = 0;
    for (auto _ : state) {
        e.engine.elapsed_seconds = (++second) / 2;
        vorn_update_time(0);
        benchmark::DoNotOptimize(vorn_time[0]);
    }
    audio_engine_current = nullptr;
}
BENCHMARK(BM_UpdateTime);

}  // namespace
