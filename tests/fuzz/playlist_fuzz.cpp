// Fuzz target of the playlist reader: the input is a playlist file (its first byte picks
// M3U or PLS and whether developer lines are printed), read into empty lists. The lists it
// leaves must hold terminated paths of files that exist, a play order that is a permutation,
// and the counts that go with them.
#include "core/options.h"
#include "core/playlist.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "tests/fuzz/fuzz_support.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::folder();
    const uint8_t mode = size > 0 ? data[0] : 0;
    const std::string list = fuzz::write(mode & 1 ? "list.pls" : "list.m3u", data + (size > 0), size - (size > 0));
    vorn_developer = (mode & 2) ? -1 : 0;
    vorn_create_playlist(list.c_str());

    fuzz::expect(vorn_playlist_num_to_play == vorn_playlist_size && vorn_playlist_entry == -1);
    std::vector<bool> seen(static_cast<size_t>(vorn_playlist_size), false);
    for (int i = 0; i < vorn_playlist_size; ++i) {
        const playlist_entry &e = vorn_playlist[i];
        fuzz::expect(fuzz::terminated(e.filename, playlist_filename_size) && dosfs::exists(e.filename));
        const int o = vorn_playlist_order[i];
        fuzz::expect(o >= 0 && o < vorn_playlist_size && !seen[static_cast<size_t>(o)]);
        seen[static_cast<size_t>(o)] = true;
    }
    for (int i = 0; i < vorn_metaplaylist_size; ++i)
        fuzz::expect(fuzz::terminated(vorn_metaplaylist[i].filename, playlist_filename_size));
    fuzz::expect(fuzz::terminated(vorn_playlist_filename, sizeof vorn_playlist_filename) &&
                 fuzz::terminated(vorn_playlist_filename_short, sizeof vorn_playlist_filename_short));

    vorn_destroy_playlist();
    vorn_destroy_metaplaylist();
    return 0;
}
