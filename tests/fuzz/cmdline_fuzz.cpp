// Fuzz target of the command line: the input is the arguments, separated by zero bytes,
// after the program's name and "-fnfnoquit" (so that missing files are passed over instead of
// ending the program). It works in the fuzz folder, so that relative names reach its files
// (give it corpus folders by absolute paths). "-indrv" is left out: it starts the input script, which is no part of
// the parsing. The lists must hold terminated names of files that exist (tracks) or that fit
// (playlists).
#include "core/cmdline.h"
#include "core/engine.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/sleep.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The sleep timer's callback is not installed (there is no timer here).
int no_timer(void (*)(), int) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = [] {
        if (::chdir(fuzz::folder().c_str()) != 0) return false;
        vorn_sleep_services.install_int_ex = no_timer;
        return fuzz::install_allegro();
    }();
    fuzz::expect(ready);
    std::vector<std::string> args = {"vorn", "-fnfnoquit"};
    std::string arg;
    for (size_t i = 0; i <= size && args.size() < 66; ++i) {
        if (i == size || data[i] == 0) {
            if (arg != "-indrv") args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    vorn_options_reset();
    vorn_developer = 0;
    vorn_paused = 0;
    playlist_mode = 0;
    audio_engine_current = &audio_engines[0];
    vorn_parse_commandline(static_cast<int>(args.size()), argv.data());

    fuzz::expect(vorn_playlist_num_to_play == vorn_playlist_size);
    for (int i = 0; i < vorn_playlist_size; ++i)
        fuzz::expect(fuzz::terminated(vorn_playlist[i].filename, playlist_filename_size) &&
                     dosfs::exists(vorn_playlist[i].filename));
    for (int i = 0; i < vorn_metaplaylist_size; ++i)
        fuzz::expect(fuzz::terminated(vorn_metaplaylist[i].filename, playlist_filename_size));
    fuzz::expect(current_threshold >= 0 && current_threshold <= 11);
    vorn_destroy_playlist();
    vorn_destroy_metaplaylist();
    return 0;
}
