// Costs of the visualisation's frame work: each image modifier, the 3x3 filter, each
// waveform, a whole frame (filter, modifier, waveform, overlays and the copy to a memory
// "screen"), and the build of the eleven remap tables. Targets: every BM_Frame case well
// under 0.3 ms (run with --benchmark_repetitions=5 and take each case's median), the
// build under 100 ms.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/engine.h"
#include "core/options.h"
#include "core/state.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

namespace {

// Decodes nothing: a frame's 256 decode steps cost only the call.
int no_decode() { return 0; }

std::vector<uint16_t> scope_block(1024);
// Loud music: independent left and right blocks of samples spread over the whole range,
// so that the levels reach 0 and 127 and the rays and circles are clipped at the edges.
std::vector<uint16_t> loud_left(1024), loud_right(1024);
audio_engine bench_engine{};
BITMAP *bench_screen = nullptr;

// Allegro without a display, the tables, a frame buffer and work picture full of noise,
// a box blur, a silent engine with a moving scope block, and a memory bitmap as screen.
void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) std::abort();
    set_color_depth(8);
    _vorn_gfx_build_remap_tables();
    vorn_gfx_buffer = create_bitmap(320, 200);
    gfx_work_buffer = create_bitmap(320, 200);
    bench_screen = create_bitmap(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            vorn_gfx_buffer->line[y][x] = static_cast<unsigned char>(std::rand() % 252);
            gfx_work_buffer->line[y][x] = static_cast<unsigned char>(std::rand() % 252);
        }
    for (auto &column : gfx_filter_kernel)
        for (int &w : column) w = 1;
    gfx_filter_divisor = 9;
    gfx_filter_reciprocal = _vorn_gfx_reciprocal(9);
    for (std::size_t i = 0; i < scope_block.size(); ++i)
        scope_block[i] = static_cast<uint16_t>(0x8000 + (static_cast<int>(i * 37) % 0x6000) - 0x3000);
    for (std::size_t i = 0; i < loud_left.size(); ++i) {
        loud_left[i] = static_cast<uint16_t>(std::rand() & 0xFFFF);
        loud_right[i] = static_cast<uint16_t>(std::rand() & 0xFFFF);
    }
    bench_engine.decode_frame = no_decode;
    bench_engine.scope_length = 1024;
    bench_engine.scope_left = scope_block.data();
    bench_engine.scope_right = scope_block.data();
    audio_engine_current = &bench_engine;
    vorn_gfx_pacing = 0;
    graphical_text_mode = 0;
    use_gui = 0;
}

// One modifier from the frame buffer into the work picture.
void BM_Modifier(benchmark::State &state) {
    set_up();
    const int modifier = static_cast<int>(state.range(0));
    for (auto _ : state) {
        _vorn_gfx_apply_modifier(modifier, vorn_gfx_buffer, gfx_work_buffer);
        benchmark::ClobberMemory();
        if (gfx_angle > 360) gfx_angle -= 360;
    }
}
BENCHMARK(BM_Modifier)->DenseRange(0, 25)->Unit(benchmark::kMicrosecond);

// The filter over the frame buffer (refilled with noise outside the timing now and then,
// so the picture does not settle into black).
void BM_Filter(benchmark::State &state) {
    set_up();
    int n = 0;
    for (auto _ : state) {
        if (++n % 64 == 0) {
            state.PauseTiming();
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    vorn_gfx_buffer->line[y][x] = static_cast<unsigned char>(std::rand() % 252);
            state.ResumeTiming();
        }
        _vorn_gfx_filter(vorn_gfx_buffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMicrosecond);

// Shows the frames' moving block (false) or loud music (true) through the bench engine.
void use_scope(bool loud) {
    bench_engine.scope_left = loud ? loud_left.data() : scope_block.data();
    bench_engine.scope_right = loud ? loud_right.data() : scope_block.data();
}

// A whole frame with the title and time overlays on, by modifier, waveform and scope
// (0: the moving block, 1: loud music). Every waveform with the cheapest to the dearest
// modifiers, and with the dearest one (SPHERE) on loud music too.
void BM_Frame(benchmark::State &state) {
    set_up();
    screen = bench_screen;
    gfx_modifier = static_cast<int>(state.range(0));
    gfx_waveform = static_cast<int>(state.range(1));
    use_scope(state.range(2) != 0);
    std::snprintf(title_scroll_text, sizeof title_scroll_text, "%80s%s ", "", "A Track Title");
    title_scroll_pos = 84;
    title_passes_left = -1;
    show_track_title = -1;
    show_time_in_gfx_mode = -1;
    for (auto _ : state) {
        vorn_gfx_render();
        benchmark::ClobberMemory();
    }
    use_scope(false);
    screen = nullptr;
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 6, 10, 13, 18, 25}, benchmark::CreateDenseRange(0, 10, 1), {0}})
    ->ArgsProduct({{10}, benchmark::CreateDenseRange(0, 10, 1), {1}})
    ->Unit(benchmark::kMicrosecond);

// The waveform step alone (256 points into the work picture, each after a decode step that
// does nothing), by waveform and scope (0: the moving block, 1: loud music).
void BM_Waveform(benchmark::State &state) {
    set_up();
    gfx_waveform = static_cast<int>(state.range(0));
    use_scope(state.range(1) != 0);
    for (auto _ : state) {
        _vorn_gfx_draw_waveform(_vorn_gfx_take_scope());
        benchmark::ClobberMemory();
        if (gfx_angle > 360) gfx_angle -= 360;
    }
    use_scope(false);
}
BENCHMARK(BM_Waveform)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Building all eleven remap tables.
void BM_RemapBuild(benchmark::State &state) {
    set_up();
    for (auto _ : state) {
        _vorn_gfx_build_remap_tables();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RemapBuild)->Unit(benchmark::kMillisecond);

}  // namespace
