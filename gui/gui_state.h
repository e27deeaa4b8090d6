// The window toolkit's records and shared state: windows with their labels, buttons and
// list boxes, kept in arrays that grow by one element per addition and are addressed by
// index; the back buffer, the pointer, the drag and the press latch. Every definition,
// with its program-start value, is in gui_state.cpp. Not for use outside gui/ (the rest of
// the player goes through gui/gui.h).
#pragma once

#include "gui/gui.h"
#include "platform/system/wake.h"

struct BITMAP;

// Palette entries the GUI owns (indices of `vorn_palette`).
constexpr int GUI_TITLEBAR = 252;   // title bars and the ring inside each frame
constexpr int GUI_SHADOW = 253;     // outlines, dark bevel edges, texts
constexpr int GUI_HIGHLIGHT = 254;  // light bevel edges, the title text, framed labels, lists
constexpr int GUI_BACKGROUND = 255; // the background of windows and of the screen

// Room of the records' fixed texts, in bytes (the terminator included).
constexpr int GUI_TITLE_SIZE = 80;
constexpr int GUI_LABEL_SIZE = 1024;
constexpr int GUI_BUTTON_SIZE = 20;

// Width in pixels of a list box's scroll column, and the side of its scroll buttons.
constexpr int GUI_SCROLL_W = 10;
// Height in pixels of one list-box line.
constexpr int GUI_LINE_H = 10;

// The GUI screen's size when [gui] names none, in pixels.
constexpr int GUI_DEFAULT_WIDTH = 640;
constexpr int GUI_DEFAULT_HEIGHT = 480;

// Button kinds.
enum gui_button_kind { GUI_PUSH = 0, GUI_AUTO_REPEAT = 1, GUI_TOGGLE = 2 };

// A text label; x, y, w, h in client coordinates of its window, in pixels.
struct gui_label {
    int x, y, w, h;
    char text[GUI_LABEL_SIZE];  // drawn as text, never used as a format
    int framed;                 // non-zero: the box is filled in the highlight and outlined
};

// A button; x, y, w, h in client coordinates. `callback` may be null; its result is unused.
struct gui_button {
    int x, y, w, h;
    char text[GUI_BUTTON_SIZE];
    int kind;           // gui_button_kind
    int (*callback)();
    int state;          // 0 up (off); non-zero down (on), drawn sunk
    int listbox;        // for a scroll button, the list box of the same window it scrolls
};

// A list box; x, y, w, h in client coordinates, the rightmost GUI_SCROLL_W pixels of the
// width being the scroll column.
struct gui_listbox {
    int x, y, w, h;
    int item_count;
    char **items;       // owned copies, each exactly as long as its text
    int first_visible;  // index of the first item shown, 0..item_count-1 (0 when empty)
    int up_button, down_button;  // indices of its scroll buttons in the window's buttons
};

// A window: x, y the top-left corner of its frame on the screen; w, h its client size.
struct gui_window {
    int x, y, w, h;
    char title[GUI_TITLE_SIZE];
    int mouse_input;  // non-zero: it can be dragged and its buttons pressed
    int dirty;        // its bitmap is drawn again at the next vorn_gui_draw
    int visible;      // it is drawn at all
    BITMAP *bitmap;   // (w + 2 border) x (h + 2 border + title height) pixels
    BITMAP *content;  // copied into the client area at each redraw (null: none)
    int label_count;
    gui_label *labels;
    int button_count;
    gui_button *buttons;
    int listbox_count;
    gui_listbox *listboxes;
};

// --- toolkit state ----------------------------------------------------------------------
extern gui_window *gui_windows;  // every window, by index (window 0 is the main window)
extern int gui_window_count;
extern int gui_width, gui_height;  // size of the GUI screen in pixels ([gui] width, height)
extern BITMAP *gui_back_buffer;    // the screen is composed here; what changed is copied
extern BITMAP *gui_pointer;        // 11 x 19 picture of the mouse pointer
extern int gui_title_height;       // height of a title bar: the font's height + 4 (12)
extern int gui_border;             // thickness of a window frame (4)
extern int gui_top_window;         // the window drawn over all others
extern int gui_drag_window;        // the window being dragged, -1 when none
extern int gui_grab_x, gui_grab_y; // pointer offset from the dragged window's corner
extern int gui_press_latch;        // armed (-1) while the left button is up; spent (0) by a push or toggle
extern int gui_clicked_window, gui_clicked_button;  // the button whose callback runs
// When non-zero (the default) the screen is composed and shown at most 70 times a second;
// tests and benchmarks turn it off.
extern int vorn_gui_pacing;

// The Controls window's "S" and "R" buttons (their first state is set by the build).
extern int gui_surround_button, gui_random_button;

// The pointer picture: 19 rows of 11 codes, 0 transparent, 1 shadow, 2 highlight.
extern const unsigned char gui_pointer_image[19][11];

// --- set-up ----------------------------------------------------------------------------------
// The steps of vorn_gui_init after the screen mode is set: the back buffer and the pointer
// bitmap, the four colours (defaults, then the colour section), the palette on the screen,
// the toolkit state and the pointer picture. False when a bitmap could not be made.
bool _vorn_gui_start();
// Puts the GUI's four default colours into `vorn_palette`, then overrides them from the
// colour section named by [gui] `colours` (see gui/colours.cpp).
void _vorn_gui_read_colours();
// Draws `gui_pointer_image` into `gui_pointer` (transparent pixels are colour 0).
void _vorn_gui_draw_pointer_image();
// Frees every window, bitmap, list item and array of the toolkit and puts its state and
// the handles back to their program-start values (for tests; the player never frees them).
void vorn_gui_reset();

// --- adders (each marks the window dirty; out of memory ends the program with -1) -----
// A new window, on top of the others; its index.
int vorn_gui_add_window(int x, int y, int w, int h, const char *title, int mouse_input);
// A label in `window`; its index in that window.
int vorn_gui_add_label(int window, int x, int y, int w, int h, const char *text, int framed);
// A button in `window` (state 0); its index in that window.
int vorn_gui_add_button(int window, int x, int y, int w, int h, const char *text, int kind,
                        int (*callback)());
// An empty list box in `window` with its two auto-repeat scroll buttons; its index.
int vorn_gui_add_listbox(int window, int x, int y, int w, int h);
// Appends an owned copy of `text` to a list box (the window is not marked dirty).
void vorn_gui_listbox_add(int window, int listbox, const char *text);
// Frees a list box's items; it shows from the top again (the window is not marked dirty).
void vorn_gui_listbox_clear(int window, int listbox);
// The scroll buttons' callbacks: one line up or down in the list box of the clicked
// button. Each returns 1.
int vorn_gui_listbox_up();
int vorn_gui_listbox_down();

// --- drawing -------------------------------------------------------------------------------
// Draws one window into the back buffer: its bitmap again when dirty, then the copy.
void vorn_gui_draw_window(int window);
// Draws a window's bitmap again, whether or not it is dirty, and clears its dirty flag.
void _vorn_gui_redraw_window(int window);
// Forgets the frame last shown, so that the next vorn_gui_draw composes and copies the whole
// screen; frees the bitmap kept for comparing a window before and after its redraw.
void _vorn_gui_forget_shown();
// The parts of a window's redraw, each into `bmp` at the window's client origin (bx, by):
void _vorn_gui_draw_frame(BITMAP *bmp, const char *title);
void _vorn_gui_draw_label(BITMAP *bmp, int bx, int by, const gui_label &label);
void _vorn_gui_draw_button(BITMAP *bmp, int bx, int by, const gui_button &button);
void _vorn_gui_draw_listbox(BITMAP *bmp, int bx, int by, gui_listbox &listbox);
// The list box's thumb offset below its top, in pixels (see widgets.cpp).
int _vorn_gui_thumb_offset(int h, int first_visible, int item_count);

// --- changed areas (see damage.cpp) -----------------------------------------------------------
// A rectangle of the screen in pixels: left x, top y, width w, height h; empty when w or h
// is 0.
struct gui_rect {
    int x, y, w, h;
};
// Empties the list of changed areas.
void _vorn_gui_damage_clear();
// Lists the rectangle (x, y, w, h), cut to the gui_width x gui_height screen, as changed;
// rectangles that overlap or touch are merged into the one that holds both, and a list of
// more than 16 into one.
void _vorn_gui_damage_add(int x, int y, int w, int h);
// The listed rectangles, which do not overlap, and their count.
int _vorn_gui_damage_count();
const gui_rect *_vorn_gui_damage_rects();
// The smallest rectangle of `after` (8-bit) holding every pixel in which it differs from
// `before` (8-bit, at least as large), in after's coordinates; empty when none differs.
gui_rect _vorn_gui_changed_area(BITMAP *before, BITMAP *after);

// --- repaint pacing ----------------------------------------------------------------------------
// True when a frame may be shown at time `now_us` (microseconds of a steady clock): no more
// than 70 a second on average; a pass that comes sooner shows nothing.
bool _vorn_gui_frame_due(long long now_us);
// The next frame's slot as a deadline source of the loops' wait (platform/system/wake.h).
wake::time_point _vorn_gui_next_frame();
// Forgets the schedule (the next call is due at once).
void _vorn_gui_frame_reset();

// --- the options menu's keys (see menu_keys.cpp) ---------------------------------------------
// Reads the keys once: the terminal's (always, whatever reads them during play) and the
// window's keyboard when one is installed.
void _vorn_menu_poll_keys();
// Waits until key `code` is no longer down (or quit_flag is set), reading the keys.
void _vorn_menu_wait_release(int code);
// Gives up the processor between two passes of the menu: waits for a key or for a held
// terminal key's release.
void _vorn_menu_idle();
// True when the menu can be answered: standard input is a terminal, or the GUI's window
// is open with the keyboard installed.
bool _vorn_menu_can_be_answered();
