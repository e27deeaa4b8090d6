// Showing only what changed: the list of changed areas, the part of a window that a redraw
// changed, and the player's screen after each kind of change, which must be what a whole
// composition gives while every place that did not change is left alone on the screen.
#include "tests/unit/gui_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A pixel's place in a bitmap.
struct pixel_at {
    int x, y;
};

class GuiDamage : public GuiPlayerTest {
protected:
    void SetUp() override {
        GuiPlayerTest::SetUp();
        saved_screen_ = screen;
        fake_ = create_bitmap_ex(8, gui_width, gui_height);
        whole_ = create_bitmap_ex(8, gui_width, gui_height);
        clear_to_color(fake_, 0);
        screen = fake_;
        get_palette(saved_palette_);
    }
    void TearDown() override {
        vorn_gui_set_window_content(gui_vis_window, nullptr);
        if (picture_) destroy_bitmap(picture_);
        set_palette_range(saved_palette_, 0, PAL_SIZE - 1, 0);
        screen = saved_screen_;
        destroy_bitmap(fake_);
        destroy_bitmap(whole_);
        GuiPlayerTest::TearDown();
    }

    // The player's windows with a playlist of 30 entries, the Visualisation window showing a
    // picture, and one frame shown.
    void build_player() {
        vorn_gui_build();
        for (int i = 0; i < 30; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "music/track_%02d.mp3", i + 1);
            vorn_playlist_add_entry(name);
        }
        vorn_gui_fill_playlist();
        picture_ = create_bitmap_ex(8, 320, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) picture_->line[y][x] = static_cast<unsigned char>((x * 7 + y * 3) % 250 + 1);
        vorn_gui_set_window_content(gui_vis_window, picture_);
        vorn_gui_draw();
    }

    // The screen as a whole composition gives it from the records as they stand: the
    // background, each visible window drawn afresh (into a bitmap of the test's own), in
    // index order, the top one again, the pointer.
    BITMAP *whole_screen() {
        clear_to_color(whole_, GUI_BACKGROUND);
        auto put = [&](int i) {
            gui_window &win = gui_windows[i];
            BITMAP *own = win.bitmap, *fresh = create_bitmap_ex(8, own->w, own->h);
            const int dirty = win.dirty;
            win.bitmap = fresh;
            _vorn_gui_redraw_window(i);
            win.bitmap = own;
            win.dirty = dirty;
            blit(fresh, whole_, 0, 0, win.x, win.y, fresh->w, fresh->h);
            destroy_bitmap(fresh);
        };
        for (int i = 0; i < gui_window_count; ++i)
            if (gui_windows[i].visible) put(i);
        if (gui_windows[gui_top_window].visible) put(gui_top_window);
        draw_sprite(whole_, gui_pointer, mouse_x, mouse_y);
        return whole_;
    }

    // The first pixel in which the screen differs from the whole composition, as text, or "".
    std::string first_stale_pixel() {
        BITMAP *w = whole_screen();
        for (int y = 0; y < gui_height; ++y)
            for (int x = 0; x < gui_width; ++x)
                if (getpixel(screen, x, y) != getpixel(w, x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                           std::to_string(getpixel(screen, x, y)) + ", not " + std::to_string(getpixel(w, x, y));
        return "";
    }

    // Puts colour 7 (which the GUI never draws) on a grid of screen pixels every 8 pixels.
    void mark_screen() {
        for (int y = 0; y < gui_height; y += 8)
            for (int x = 0; x < gui_width; x += 8) putpixel(screen, x, y, 7);
    }
    // How many grid pixels lost their mark: what the last frame copied to the screen.
    int marks_overwritten() {
        int n = 0;
        for (int y = 0; y < gui_height; y += 8)
            for (int x = 0; x < gui_width; x += 8) n += getpixel(screen, x, y) != 7;
        return n;
    }

    BITMAP *saved_screen_ = nullptr;
    BITMAP *fake_ = nullptr;
    BITMAP *whole_ = nullptr;
    BITMAP *picture_ = nullptr;
    PALETTE saved_palette_;
};

}  // namespace

// Areas are cut to the screen, empty ones are dropped, those that overlap or touch become
// one (also when a new one joins two listed apart), and a seventeenth separate area folds
// the list into one.
TEST_F(GuiDamage, ChangedAreasMerge) {
    struct add {
        int x, y, w, h;
    };
    const struct {
        const char *what;
        std::vector<add> adds;
        std::vector<gui_rect> listed;
    } cases[] = {
        {"nothing", {}, {}},
        {"empty and off-screen areas", {{5, 5, 0, 9}, {5, 5, 9, -1}, {640, 10, 5, 5}, {-20, -20, 20, 20}}, {}},
        {"cut to the screen", {{-5, 470, 20, 30}}, {{0, 470, 15, 10}}},
        {"apart", {{0, 0, 10, 10}, {100, 100, 5, 5}}, {{0, 0, 10, 10}, {100, 100, 5, 5}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        {"a bridge between two", {{0, 0, 10, 10}, {50, 0, 10, 10}, {8, 2, 44, 2}}, {{0, 0, 60, 10}}},
    };
    for (const auto &c : cases) {
        _vorn_gui_damage_clear();
        for (const add &a : c.adds) _vorn_gui_damage_add(a.x, a.y, a.w, a.h);
        ASSERT_EQ(_vorn_gui_damage_count(), static_cast<int>(c.listed.size())) << c.what;
        for (std::size_t i = 0; i < c.listed.size(); ++i) {
            const gui_rect &r = _vorn_gui_damage_rects()[i];
            EXPECT_TRUE(r.x == c.listed[i].x && r.y == c.listed[i].y && r.w == c.listed[i].w && r.h == c.listed[i].h)
                << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }

    _vorn_gui_damage_clear();
    for (int i = 0; i < 17; ++i) _vorn_gui_damage_add(i * 20, i * 20, 5, 5);
    ASSERT_EQ(_vorn_gui_damage_count(), 1);
    const gui_rect r = _vorn_gui_damage_rects()[0];
    EXPECT_TRUE(r.x == 0 && r.y == 0 && r.w == 325 && r.h == 325) << r.w << "x" << r.h;
}

// The part of a bitmap that differs from its earlier copy: none, one pixel (also in the
// first and last columns), and the box around pixels far apart.
TEST_F(GuiDamage, ChangedPartOfAWindow) {
    BITMAP *before = create_bitmap_ex(8, 60, 40);
    BITMAP *after = create_bitmap_ex(8, 50, 30);
    const struct {
        const char *what;
        std::vector<pixel_at> changes;
        gui_rect expected;
    } cases[] = {
        {"nothing", {}, {0, 0, 0, 0}},
        {"one pixel", {{17, 9}}, {17, 9, 1, 1}},
        {"the corners", {{0, 0}, {49, 29}}, {0, 0, 50, 30}},
        {"far apart", {{40, 3}, {2, 20}, {30, 25}}, {2, 3, 39, 23}},
    };
    for (const auto &c : cases) {
        clear_to_color(before, 4);
        clear_to_color(after, 4);
        for (const pixel_at &p : c.changes) putpixel(after, p.x, p.y, 5);
        const gui_rect r = _vorn_gui_changed_area(before, after);
        EXPECT_TRUE(r.x == c.expected.x && r.y == c.expected.y && r.w == c.expected.w && r.h == c.expected.h)
            << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    destroy_bitmap(before);
    destroy_bitmap(after);
}

// The player's screen after each kind of change is what a whole composition gives, pixel
// for pixel, though only the changed areas were composed and copied: nothing is left stale
// (a label written, a button pressed, a list scrolled, a window dragged over others and
// away, one hidden and shown, others brought on top and back, the pointer moved).
TEST_F(GuiDamage, EveryChangeReachesTheScreen) {
    build_player();
    ASSERT_EQ(first_stale_pixel(), "") << "the first frame";
    const struct {
        const char *what;
        void (*change)();
    } steps[] = {
        {"the time label written", [] { vorn_gui_set_label(gui_controls_window, gui_time_label, "01:23"); }},
        {"a longer track label", [] { vorn_gui_set_label(gui_controls_window, gui_track_label, "Track 12345"); }},
        {"a shorter file name", [] { vorn_gui_set_label(gui_info_window, gui_filename_label, "a.mp3"); }},
        {"the pause button down", [] { vorn_gui_set_button_state(gui_controls_window, gui_pause_button, 1); }},
        {"the list scrolled", [] {
             gui_windows[gui_playlist_window].listboxes[gui_playlist_listbox].first_visible = 7;
             vorn_gui_mark_dirty(gui_playlist_window);
         }},
        {"the pointer moved", [] { mouse_x = 333; mouse_y = 150; }},
        {"the pointer moved off the screen's edge", [] { mouse_x = 636; mouse_y = 470; }},
        {"the Playlist window dragged over the Information window", [] {
             gui_windows[gui_playlist_window].x = 200; gui_windows[gui_playlist_window].y = 20;
         }},
        {"the Information window on top, over the Playlist window", [] { gui_top_window = gui_info_window; }},
        {"the Controls window on top, the Playlist window over the Information window again",
         [] { gui_top_window = gui_controls_window; }},
        {"the Information window on top again", [] { gui_top_window = gui_info_window; }},
        {"the Playlist window half off the screen", [] {
             gui_windows[gui_playlist_window].x = 500; gui_windows[gui_playlist_window].y = 400;
         }},
        {"the Visualisation window hidden", [] { vorn_gui_set_window_visible(gui_vis_window, 0); }},
        {"the Visualisation window shown", [] { vorn_gui_set_window_visible(gui_vis_window, 1); }},
        {"the Information window hidden and its file name written", [] {
             gui_windows[gui_info_window].visible = 0;
             vorn_gui_set_label(gui_info_window, gui_filename_label, "hidden.mp3");
         }},
        {"the Information window shown by its flag alone", [] { gui_windows[gui_info_window].visible = -1; }},
        {"a new picture", [] { vorn_gui_set_window_content(gui_vis_window, nullptr); }},
        {"a window added", [] { vorn_gui_add_window(100, 100, 50, 30, "new", -1); }},
    };
    for (const auto &s : steps) {
        s.change();
        vorn_gui_draw();
        ASSERT_EQ(first_stale_pixel(), "") << s.what;
    }
}

// What reaches the screen: a frame in which nothing changed copies nothing, and neither does
// a window redrawn to the same picture (the Controls window, marked at every pass) nor a
// hidden window that stays marked; a changed label copies only its own neighbourhood; a new
// palette, and the first frame after a reset, copy the whole screen.
TEST_F(GuiDamage, OnlyChangesAreCopied) {
    build_player();
    vorn_gui_set_window_visible(gui_vis_window, 0);
    vorn_gui_draw();
    const int grid = (gui_width / 8) * (gui_height / 8);
    const struct {
        const char *what;
        void (*change)();
        int most, least;  // grid pixels the frame may and must copy
    } steps[] = {
        {"nothing", [] {}, 0, 0},
        {"the Controls window marked, unchanged", [] { vorn_gui_mark_dirty(gui_controls_window); }, 0, 0},
        {"the hidden Visualisation window marked", [] { vorn_gui_mark_dirty(gui_vis_window); }, 0, 0},
        {"the hidden Visualisation window marked again", [] {
             EXPECT_EQ(gui_windows[gui_vis_window].dirty, 0) << "a hidden window stays marked";
             vorn_gui_mark_dirty(gui_vis_window);
         }, 0, 0},
        {"the time label", [] { vorn_gui_set_label(gui_controls_window, gui_time_label, "00:01"); }, 12, 0},
        {"the pointer moved", [] { mouse_x = 100; mouse_y = 50; }, 16, 2},
        {"a new palette", [] {
             PALETTE p;
             get_palette(p);
             p[9].r ^= 1;
             set_palette_range(p, 0, PAL_SIZE - 1, 0);
         }, 4800, 4800},
        {"the frame after a reset", [] { _vorn_gui_forget_shown(); }, 4800, 4800},
    };
    ASSERT_EQ(grid, 4800);
    for (const auto &s : steps) {
        mark_screen();
        s.change();
        vorn_gui_draw();
        const int n = marks_overwritten();
        EXPECT_LE(n, s.most) << s.what;
        EXPECT_GE(n, s.least) << s.what;
    }
}
