// Composing the GUI screen in the back buffer and showing it. Only what changed since the
// frame last shown is composed again and copied: the part of a dirty window that its redraw
// changed, where a window was and is after a move, a show or a hide, the top window when
// another one comes on top, the pointer where it was and is, and the whole screen at the
// first frame and after a palette change. The rest of the back buffer and of the screen
// already holds what a whole composition would put there.
#include "gui/gui_state.h"

#include <algorithm>
#include <allegro.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Where a window was composed in the frame last shown, and whether it was at all.
struct shown_place {
    int x, y, w, h;
    bool visible;
};

// The places of the frame last shown, by window index. A function's own object, so that
// vorn_gui_reset may clear it while the program's objects are still being made.
std::vector<shown_place> &shown() {
    static std::vector<shown_place> places;
    return places;
}

bool shown_once = false;   // a frame was shown since the start (or the last reset)
int shown_top = -1;        // the top window in that frame, -1 when none was drawn
int shown_mouse_x = 0, shown_mouse_y = 0;
PALETTE shown_palette;     // the screen's palette in that frame
BITMAP *before = nullptr;  // a dirty window's pixels as they were before its redraw

// Microseconds of the steady clock.
long long now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Lists a place of the screen as changed.
void damage(const shown_place &p) { _vorn_gui_damage_add(p.x, p.y, p.w, p.h); }

// A window's place now.
shown_place place_of(const gui_window &win) {
    return shown_place{win.x, win.y, win.bitmap->w, win.bitmap->h, win.visible != 0};
}

// The top window when it is drawn, else -1.
int drawn_top() {
    if (gui_top_window < 0 || gui_top_window >= gui_window_count) return -1;
    return gui_windows[gui_top_window].visible ? gui_top_window : -1;
}

// Redraws window `i`, which is shown and due to be drawn again, and lists the part of its
// place that the redraw changed. A window that was not shown last frame is listed whole anyway, so its
// old pixels are not compared.
void redraw(int i, const shown_place &was) {
    gui_window &win = gui_windows[i];
    BITMAP *bmp = win.bitmap;
    if (!was.visible) {
        _vorn_gui_redraw_window(i);
        return;
    }
    if (!before || before->w < bmp->w || before->h < bmp->h) {
        const int w = before ? std::max(before->w, bmp->w) : bmp->w;
        const int h = before ? std::max(before->h, bmp->h) : bmp->h;
        if (before) destroy_bitmap(before);
        before = create_bitmap_ex(8, w, h);
    }
    if (!before) {  // no room to compare: the whole window counts as changed
        _vorn_gui_redraw_window(i);
        damage(place_of(win));
        return;
    }
    blit(bmp, before, 0, 0, 0, 0, bmp->w, bmp->h);
    _vorn_gui_redraw_window(i);
    const gui_rect r = _vorn_gui_changed_area(before, bmp);
    _vorn_gui_damage_add(win.x + r.x, win.y + r.y, r.w, r.h);
}

// Redraws the dirty visible windows (and those that show again) and lists every area of
// the screen that differs from the frame last shown; the places, the top window, the
// pointer and the palette are then remembered as this frame's.
void find_changes(int mx, int my) {
    std::vector<shown_place> &places = shown();
    places.resize(static_cast<std::size_t>(gui_window_count), shown_place{0, 0, 0, 0, false});
    PALETTE palette;
    get_palette(palette);
    if (!shown_once || std::memcmp(palette, shown_palette, sizeof palette) != 0)
        _vorn_gui_damage_add(0, 0, gui_width, gui_height);
    std::memcpy(shown_palette, palette, sizeof palette);

    const int top = drawn_top();
    if (top != shown_top) {
        if (shown_top >= 0 && shown_top < gui_window_count && places[shown_top].visible) damage(places[shown_top]);
        if (top >= 0) damage(place_of(gui_windows[top]));
    }
    shown_top = top;

    for (int i = 0; i < gui_window_count; ++i) {
        gui_window &win = gui_windows[i];
        const shown_place was = places[i], now = place_of(win);
        // A hidden window is not drawn, so it is drawn again when it shows, marked or not,
        // and a mark set while it is hidden is spent at once.
        if (now.visible && (win.dirty || !was.visible)) redraw(i, was);
        if (!now.visible) win.dirty = 0;
        if (was.visible != now.visible || (now.visible && (was.x != now.x || was.y != now.y))) {
            if (was.visible) damage(was);
            if (now.visible) damage(now);
        }
        places[i] = now;
    }

    if (!shown_once || mx != shown_mouse_x || my != shown_mouse_y) {
        _vorn_gui_damage_add(shown_mouse_x, shown_mouse_y, gui_pointer->w, gui_pointer->h);
        _vorn_gui_damage_add(mx, my, gui_pointer->w, gui_pointer->h);
    }
    shown_mouse_x = mx;
    shown_mouse_y = my;
    shown_once = true;
}

// Composes one area of the back buffer as the whole screen would be: the background, every
// visible window in index order, the top window once more, the pointer. Drawing is clipped
// to the area.
void compose(const gui_rect &r, int mx, int my) {
    set_clip_rect(gui_back_buffer, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
    clear_to_color(gui_back_buffer, GUI_BACKGROUND);
    auto copy = [&](int i) {
        const gui_window &win = gui_windows[i];
        const int W = win.bitmap->w, H = win.bitmap->h;
        if (win.x >= r.x + r.w || win.y >= r.y + r.h || win.x + W <= r.x || win.y + H <= r.y) return;
        blit(win.bitmap, gui_back_buffer, 0, 0, win.x, win.y, W, H);
    };
    for (int i = 0; i < gui_window_count; ++i)
        if (gui_windows[i].visible) copy(i);
    if (shown_top >= 0) copy(shown_top);
    draw_sprite(gui_back_buffer, gui_pointer, mx, my);
    set_clip_rect(gui_back_buffer, 0, 0, gui_back_buffer->w - 1, gui_back_buffer->h - 1);
}

}  // namespace

// Forgets the frame last shown, so that the next frame is composed and copied whole; frees
// the comparison bitmap.
void _vorn_gui_forget_shown() {
    shown().clear();
    shown_once = false;
    shown_top = -1;
    shown_mouse_x = shown_mouse_y = 0;
    if (before) destroy_bitmap(before);
    before = nullptr;
    _vorn_gui_damage_clear();
}

// Finds what changed, composes those areas in the back buffer and copies them to the screen,
// so the screen never shows a half-drawn frame. A pass that comes sooner than the
// 70-a-second schedule allows draws nothing: the windows stay marked and are drawn at the
// next frame. The pointer position is read once.
void vorn_gui_draw() {
    if (!gui_back_buffer) return;
    if (vorn_gui_pacing && !_vorn_gui_frame_due(now_us())) return;
    const int mx = mouse_x, my = mouse_y;
    _vorn_gui_damage_clear();
    find_changes(mx, my);
    const gui_rect *rects = _vorn_gui_damage_rects();
    for (int i = 0; i < _vorn_gui_damage_count(); ++i) compose(rects[i], mx, my);
    if (!screen) return;
    for (int i = 0; i < _vorn_gui_damage_count(); ++i)
        blit(gui_back_buffer, screen, rects[i].x, rects[i].y, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
}
