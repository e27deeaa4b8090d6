// Reading a playlist of 20,000 tracks with its random order, a playlist of 20,000 missing
// entries in a folder of 20,000 files, the order draw alone, and a playlist of 100,000 tracks
// (100 folders of 1,000 files) with the bytes each of its entries takes.
#include "core/options.h"
#include "core/playlist.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int dirs = 100;
constexpr int per_dir = 200;         // 100 x 200 = 20,000 tracks
constexpr int large_per_dir = 1000;  // 100 x 1,000 = 100,000 tracks

// A tree of empty track files in `dirs` folders with two playlists naming all of them: one
// with the names as they are on disk, one as a DOS program writes them (capitals,
// backslashes); with `missing`, also one folder of as many files and a playlist naming as
// many files that are not in it.
struct fixture {
    std::filesystem::path root;
    std::string exact_list, dos_list, missing_list;

    // Builds the tree once per run of the benchmark program.
    fixture(int files_per_dir, bool missing) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        exact_list = (root / "exact.m3u").string();
        dos_list = (root / "dos.m3u").string();
        std::ofstream exact(exact_list, std::ios::binary), dos(dos_list, std::ios::binary);
        for (int d = 0; d < dirs; ++d) {
            std::string dir = "Album " + std::to_string(d);
            std::filesystem::create_directory(root / dir);
            for (int t = 0; t < files_per_dir; ++t) {
                std::string name = std::to_string(t) + " - Some Track Title.mp3";
                std::ofstream(root / dir / name);
                exact << dir << '/' << name << "\r\n";
                dos << "ALBUM " << d << '\\' << t << " - SOME TRACK TITLE.MP3\r\n";
            }
        }
        if (!missing) return;
        missing_list = (root / "missing.m3u").string();
        std::ofstream gone(missing_list, std::ios::binary);
        std::filesystem::create_directory(root / "big");
        for (int t = 0; t < dirs * files_per_dir; ++t) {
            std::ofstream(root / "big" / ("file" + std::to_string(t) + ".mp3"));
            gone << "BIG\\GONE" << t << ".MP3\r\n";
        }
    }
    ~fixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// The 20,000 tracks and the missing ones.
fixture &tree() {
    static fixture f(per_dir, true);
    return f;
}

// The 100,000 tracks, built the first time a benchmark asks for them.
fixture &large_tree() {
    static fixture f(large_per_dir, false);
    return f;
}

// Bytes the heap gives out now (small blocks and large mapped ones).
std::size_t heap_in_use() {
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Reads the playlist into an empty current playlist, quietly (no text-mode lines); it must
// give `expected` tracks.
void read_list(benchmark::State &state, const std::string &list, int expected = dirs * per_dir) {
    graphical_output = -1;
    for (auto _ : state) {
        vorn_destroy_playlist();
        vorn_create_playlist(list.c_str());
        benchmark::DoNotOptimize(vorn_playlist_order);
    }
    if (vorn_playlist_size != expected) state.SkipWithError("not every track was read");
    vorn_destroy_playlist();
    vorn_destroy_metaplaylist();
    graphical_output = 0;
}

void BM_ReadPlaylist20000(benchmark::State &state) { read_list(state, tree().exact_list); }
void BM_ReadPlaylist20000DosNames(benchmark::State &state) { read_list(state, tree().dos_list); }
void BM_ReadPlaylist20000Missing(benchmark::State &state) { read_list(state, tree().missing_list, 0); }

// Reads the 100,000-track playlist as above, and reports the heap the read playlist holds
// per entry (entries, play order and paths), measured after the last reading.
void read_large(benchmark::State &state, const std::string &list) {
    graphical_output = -1;
    vorn_destroy_playlist();
    const std::size_t before = heap_in_use();
    for (auto _ : state) {
        vorn_destroy_playlist();
        vorn_create_playlist(list.c_str());
        benchmark::DoNotOptimize(vorn_playlist_order);
    }
    const int expected = dirs * large_per_dir;
    if (vorn_playlist_size != expected) state.SkipWithError("not every track was read");
    state.counters["bytes_per_entry"] =
        static_cast<double>(heap_in_use() - before) / static_cast<double>(vorn_playlist_size);
    vorn_destroy_playlist();
    vorn_destroy_metaplaylist();
    graphical_output = 0;
}

void BM_ReadPlaylist100000(benchmark::State &state) { read_large(state, large_tree().exact_list); }
void BM_ReadPlaylist100000DosNames(benchmark::State &state) { read_large(state, large_tree().dos_list); }

// The random order over 20,000 entries on its own.
void BM_DrawOrder20000(benchmark::State &state) {
    std::vector<int> order(static_cast<size_t>(dirs * per_dir));
    std::srand(1);
    for (auto _ : state) {
        vorn_draw_random_order(order.data(), static_cast<int>(order.size()));
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

BENCHMARK(BM_ReadPlaylist20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlaylist20000DosNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlaylist20000Missing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOrder20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlaylist100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlaylist100000DosNames)->Unit(benchmark::kMillisecond);
