// The Playlist window's list: the current playlist in the order it plays.
#include "gui/gui_state.h"

#include "controls/controls.h"
#include "core/numtext.h"
#include "core/options.h"
#include "core/playlist.h"
#include "platform/system/dosfs.h"

#include <cstdio>
#include <string>

// Refills the list box from the top: for each position of the play order, "%03d: name"
// with the position from 1 and the entry's file name (a display title when
// beautify_filenames is on). Does nothing before the windows are built.
void vorn_gui_fill_playlist() {
    if (!use_gui || gui_playlist_window < 0 || gui_playlist_listbox < 0) return;
    vorn_gui_listbox_clear(gui_playlist_window, gui_playlist_listbox);
    for (int i = 0; i < vorn_playlist_size; ++i) {
        int index = (vorn_random_play && vorn_playlist_order) ? vorn_playlist_order[i] : i;
        if (index < 0 || index >= vorn_playlist_size) index = i;
        char name[1024];
        vorn_copy_text(name, sizeof name, dosfs::get_filename(vorn_playlist[index].filename));
        if (beautify_filenames) vorn_make_title(name);
        char number[16];
        std::snprintf(number, sizeof number, "%03d: ", i + 1);
        std::string line = std::string(number) + name;
        vorn_gui_listbox_add(gui_playlist_window, gui_playlist_listbox, line.c_str());
    }
    vorn_gui_mark_dirty(gui_playlist_window);
}
