// The windowed GUI and the options menu are not part of this build: these calls do nothing.
#include "gui/gui.h"

int gui_vis_window = -1, gui_info_window = -1, gui_controls_window = -1, gui_playlist_window = -1;
int gui_filename_label = -1, gui_artist_label = -1, gui_title_label = -1, gui_comment_label = -1;
int gui_year_label = -1, gui_genre_label = -1, gui_rate_label = -1, gui_type_label = -1;
int gui_track_label = -1, gui_time_label = -1, gui_pause_button = -1, gui_playlist_listbox = -1;

void vorn_gui_init() {}
void vorn_gui_build() {}
void vorn_gui_fill_playlist() {}
void vorn_gui_draw() {}
void vorn_gui_mouse() {}
void vorn_gui_set_label(int, const char *) {}
void vorn_gui_mark_dirty(int) {}
void vorn_gui_set_button_state(int, int) {}
void vorn_gui_set_window_content(int, BITMAP *) {}
void vorn_gui_set_window_visible(int, int) {}
void vorn_options_menu() {}
