// The windowed GUI as the rest of the player sees it (gui/stubs.cpp until the GUI is built).
#pragma once

struct BITMAP;

// Window, label and button handles (indexes into the toolkit's arrays; -1 while unbuilt).
extern int gui_vis_window, gui_info_window, gui_controls_window, gui_playlist_window;
extern int gui_filename_label, gui_artist_label, gui_title_label, gui_comment_label;
extern int gui_year_label, gui_genre_label, gui_rate_label, gui_type_label;
extern int gui_track_label, gui_time_label, gui_pause_button, gui_playlist_listbox;

void vorn_gui_init();
void vorn_gui_build();
void vorn_gui_fill_playlist();
void vorn_gui_draw();
void vorn_gui_mouse();
// Writes a label's text (copied as text).
void vorn_gui_set_label(int label, const char *text);
// Marks a window for redrawing.
void vorn_gui_mark_dirty(int window);
// Sets a button's state.
void vorn_gui_set_button_state(int button, int state);
// Sets the Visualisation window's content bitmap and visibility.
void vorn_gui_set_window_content(int window, BITMAP *content);
void vorn_gui_set_window_visible(int window, int visible);
// The text-mode options menu shown before play.
void vorn_options_menu();
