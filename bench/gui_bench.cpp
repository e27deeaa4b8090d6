// Cost of one GUI frame: composing in the back buffer what changed among the player's five
// windows and the pointer, and its copy to a memory "screen" (the X11 copy and its colour
// conversion come on top in the real program, for the copied areas alone;
// bench/cpu_play.py measures the whole process). Run with --benchmark_repetitions=5 for the
// median.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/engine.h"
#include "core/options.h"
#include "core/playlist.h"
#include "gui/gui_state.h"
#include "vis/vis_state.h"

namespace {

audio_engine gui_bench_engine{};
BITMAP *gui_bench_screen = nullptr;
BITMAP *gui_bench_picture = nullptr;

// Allegro without a display, the toolkit on memory bitmaps, the player's windows with a
// 30-entry playlist, and a noisy picture for the Visualisation window.
void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    set_uformat(U_ASCII);
    if (!system_driver && install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) std::abort();
    audio_engine_current = &gui_bench_engine;
    use_gui = -1;
    if (!_vorn_gui_start()) std::abort();
    vorn_gui_pacing = 0;
    vorn_gui_build();
    for (int i = 0; i < 30; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "music/track_number_%02d_of_a_long_album.mp3", i + 1);
        vorn_playlist_add_entry(name);
    }
    vorn_gui_fill_playlist();
    gui_bench_picture = create_bitmap_ex(8, 320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) gui_bench_picture->line[y][x] = static_cast<unsigned char>(std::rand() % 252);
    vorn_gui_set_window_content(gui_vis_window, gui_bench_picture);
    gui_bench_screen = create_bitmap_ex(8, gui_width, gui_height);
    mouse_x = 300;
    mouse_y = 200;
}

// A frame composed and copied whole, as the first one is.
void BM_GuiFrameWhole(benchmark::State &state) {
    set_up();
    screen = gui_bench_screen;
    for (auto _ : state) {
        _vorn_gui_forget_shown();
        vorn_gui_draw();
        benchmark::ClobberMemory();
    }
    screen = nullptr;
}
BENCHMARK(BM_GuiFrameWhole)->Unit(benchmark::kMicrosecond);

// A frame in which nothing changed: nothing is composed or copied.
void BM_GuiFrameUnchanged(benchmark::State &state) {
    set_up();
    screen = gui_bench_screen;
    for (auto _ : state) {
        vorn_gui_draw();
        benchmark::ClobberMemory();
    }
    screen = nullptr;
}
BENCHMARK(BM_GuiFrameUnchanged)->Unit(benchmark::kMicrosecond);

// A frame of play: the Controls window's track and time labels written and, with the
// visualisation on, the Visualisation window redrawn with the new picture, as every pass
// of the track loop does.
void BM_GuiFramePlaying(benchmark::State &state) {
    set_up();
    screen = gui_bench_screen;
    const bool with_picture = state.range(0) != 0;
    vorn_gui_set_window_visible(gui_vis_window, with_picture);
    int second = 0;
    for (auto _ : state) {
        char text[32];
        std::snprintf(text, sizeof text, "Track %d", 1);
        vorn_gui_set_label(gui_controls_window, gui_track_label, text);
        std::snprintf(text, sizeof text, "%2d:%02d", (second / 60) % 100, second % 60);
        vorn_gui_set_label(gui_controls_window, gui_time_label, text);
        ++second;
        if (with_picture) vorn_gui_mark_dirty(gui_vis_window);
        vorn_gui_draw();
        benchmark::ClobberMemory();
    }
    vorn_gui_set_window_visible(gui_vis_window, 1);
    screen = nullptr;
}
BENCHMARK(BM_GuiFramePlaying)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
