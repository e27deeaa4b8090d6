// The windowed GUI and the options menu as the rest of the player sees them: the window
// and widget handles, set-up and layout, the per-pass drawing and mouse handling, the
// writes of the track loop and the actions, and the text-mode options menu. Defined in gui/:
// gui_state.cpp (the handles, vorn_gui_reset), init.cpp (vorn_gui_init), layout.cpp
// (vorn_gui_build), playlist_fill.cpp, draw.cpp (vorn_gui_draw), mouse.cpp (vorn_gui_mouse),
// writes.cpp (the vorn_gui_set_* writes) and options_menu.cpp (vorn_options_menu).
#pragma once

struct BITMAP;

// Window, label and button handles: indices returned by the toolkit's adders, -1 until
// vorn_gui_build has run. A label or button is named by its window and its own index.
extern int gui_vis_window, gui_info_window, gui_controls_window, gui_playlist_window;
extern int gui_filename_label, gui_artist_label, gui_title_label, gui_comment_label;
extern int gui_year_label, gui_genre_label, gui_rate_label, gui_type_label;
extern int gui_track_label, gui_time_label, gui_pause_button, gui_playlist_listbox;

// Installs the mouse, sets the gui_width x gui_height 8-bit screen ([gui] width, height),
// makes the back buffer and the pointer, and sets the GUI's four colours ([gui] colours
// names their section). When the screen mode cannot be set the program prints why and
// ends with exit code -1.
void vorn_gui_init();
// Builds the player's windows: the main window and, over it, the Visualisation,
// Information, Controls and Playlist windows with their labels and buttons.
void vorn_gui_build();
// Fills the Playlist window with the current playlist in play order ("%03d: name", from
// 001); does nothing unless use_gui is set and the windows are built.
void vorn_gui_fill_playlist();
// Composes the screen (the visible windows, the top one last, the pointer) and shows it,
// at most 70 times a second: a call that comes sooner draws nothing. Only the areas that
// changed since the frame last shown are composed again and copied to the screen.
void vorn_gui_draw();
// Handles the mouse once: the press latch, drags by the title bar and the buttons, whose
// actions run from here.
void vorn_gui_mouse();
// Writes a label's text (copied as text, cut to the label's room) and marks its window for
// redrawing. Handles out of range (the GUI not built) do nothing, here and below.
void vorn_gui_set_label(int window, int label, const char *text);
// Marks a window for redrawing at the next vorn_gui_draw.
void vorn_gui_mark_dirty(int window);
// Sets a button's state (0 up, non-zero down) and marks its window for redrawing.
void vorn_gui_set_button_state(int window, int button, int state);
// Sets the picture copied into a window's client area at each redraw (null: none).
void vorn_gui_set_window_content(int window, BITMAP *content);
// Shows (non-zero) or hides (0) a window.
void vorn_gui_set_window_visible(int window, int visible);

// The text-mode options menu shown before play: keys 1 to 4 toggle random play, graphics,
// beat sync and black and white; 5 or 6 held with + or - change the tracks to play and the
// playback quality. Returns after ENTER (or when quit_flag is set); ESC ends the program
// with exit code 0.
void vorn_options_menu();
// Frees what the toolkit holds and puts the GUI's handles and records back to their
// program-start values (no window built; gui/gui_state.cpp).
void vorn_gui_reset();
