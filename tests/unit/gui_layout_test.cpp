// The player's windows: the layout with its coordinates, texts and first button states, the
// buttons steering the player, the colour section of vorn.ini, and the Playlist window's
// list in play order.
#include "tests/unit/gui_fixture.h"

#include "controls/controls.h"
#include "core/engine.h"
#include "core/playlist.h"
#include "core/state.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class GuiLayout : public GuiPlayerTest {
protected:
    void TearDown() override {
        quit_flag = 0;
        track_end_flag = 0;
        lcd_refresh = 0;
        GuiPlayerTest::TearDown();
    }

    // The lines of the Playlist window's list.
    static std::vector<std::string> list_lines() {
        std::vector<std::string> out;
        const gui_listbox &lb = gui_windows[gui_playlist_window].listboxes[gui_playlist_listbox];
        for (int i = 0; i < lb.item_count; ++i) out.push_back(lb.items[i]);
        return out;
    }

    // Presses and releases the Controls window's button `b` with the mouse.
    static void click(int b) {
        const gui_window &w = gui_windows[gui_controls_window];
        const gui_button &button = w.buttons[b];
        mouse_x = w.x + gui_border + button.x + button.w / 2;
        mouse_y = w.y + gui_border + gui_title_height + button.y + button.h / 2;
        mouse_b = 1;
        vorn_gui_mouse();
        mouse_b = 0;
        vorn_gui_mouse();
    }

};

}  // namespace

// Window 0 fills the screen and takes no mouse input; the four others keep their places,
// whatever the screen's size; the Playlist window, added last, is on top.
TEST_F(GuiLayout, Windows) {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        vorn_gui_reset();
        gui_width = width;
        gui_height = height;
        ASSERT_TRUE(_vorn_gui_start());
        vorn_gui_build();
        ASSERT_EQ(gui_window_count, 5);
        const struct {
            int handle, x, y, w, h, mouse;
            const char *title;
        } want[] = {
            {0, 0, 0, width - 8, height - 20, 0, "VORN v0.97 WIP 8"},
            {gui_vis_window, 0, 140, 320, 200, -1, "Visualisation"},
            {gui_info_window, 20, 32, 600, 80, -1, "Information"},
            {gui_controls_window, 20, 420, 480, 24, -1, "Controls"},
            {gui_playlist_window, 320, 140, 300, 200, -1, "Playlist"},
        };
        for (int i = 0; i < 5; ++i) {
            const gui_window &w = gui_windows[want[i].handle];
            EXPECT_EQ(want[i].handle, i);
            EXPECT_EQ(w.x, want[i].x);
            EXPECT_EQ(w.y, want[i].y);
            EXPECT_EQ(w.w, want[i].w);
            EXPECT_EQ(w.h, want[i].h);
            EXPECT_EQ(w.mouse_input, want[i].mouse);
            EXPECT_STREQ(w.title, want[i].title);
            EXPECT_NE(w.visible, 0);
        }
        EXPECT_EQ(gui_windows[0].bitmap->w, width);
        EXPECT_EQ(gui_windows[0].bitmap->h, height);
        EXPECT_EQ(gui_top_window, gui_playlist_window);
    }
}

// The Information window's captions and framed value labels with their placeholders, and
// the Controls window's labels.
TEST_F(GuiLayout, Labels) {
    vorn_gui_build();
    const struct {
        int window, *handle, x, y, w, framed;
        const char *text;
    } want[] = {
        {gui_info_window, &gui_filename_label, 78, 2, 520, -1, "Big Long Filename Here.mp3"},
        {gui_info_window, &gui_artist_label, 78, 15, 320, -1, "012345678901234567890123456789"},
        {gui_info_window, &gui_title_label, 78, 28, 320, -1, "012345678901234567890123456789"},
        {gui_info_window, &gui_comment_label, 78, 41, 320, -1, "012345678901234567890123456789"},
        {gui_info_window, &gui_year_label, 78, 54, 50, -1, "9999"},
        {gui_info_window, &gui_genre_label, 476, 15, 122, -1, "9999"},
        {gui_info_window, &gui_rate_label, 218, 54, 180, -1, "128kbps / 44.1kHz"},
        {gui_info_window, &gui_type_label, 78, 67, 320, -1, "Version 1 Layer 3 (stereo)"},
        {gui_controls_window, &gui_track_label, 322, 2, 100, 0, "Track 0"},
        {gui_controls_window, &gui_time_label, 424, 2, 50, 0, "00:00"},
    };
    for (const auto &l : want) {
        const gui_label &label = gui_windows[l.window].labels[*l.handle];
        EXPECT_EQ(label.x, l.x) << l.text;
        EXPECT_EQ(label.y, l.y) << l.text;
        EXPECT_EQ(label.w, l.w) << l.text;
        EXPECT_EQ(label.h, 11) << l.text;
        EXPECT_EQ(label.framed, l.framed) << l.text;
        EXPECT_STREQ(label.text, l.text);
    }
    const gui_window &info = gui_windows[gui_info_window];
    ASSERT_EQ(info.label_count, 16);
    const struct {
        const char *text;
        int x, y;
    } captions[] = {{"Filename:", 2, 2},   {"Artist  :", 2, 15},   {"Title   :", 2, 28},
                    {"Comment :", 2, 41},  {"Year    :", 2, 54},   {"Genre   :", 400, 15},
                    {"Rate    :", 140, 54}, {"Type    :", 2, 67}};
    for (int i = 0; i < 8; ++i) {
        const gui_label &caption = info.labels[2 * i];
        EXPECT_STREQ(caption.text, captions[i].text);
        EXPECT_EQ(caption.x, captions[i].x) << captions[i].text;
        EXPECT_EQ(caption.y, captions[i].y) << captions[i].text;
        EXPECT_EQ(caption.w, 76);
        EXPECT_EQ(caption.h, 11);
        EXPECT_EQ(caption.framed, 0);
    }
}

// The eight buttons in order, the first states of "R" and "S" from the settings and "||"
// up; the list box and its scroll buttons.
TEST_F(GuiLayout, ButtonsAndList) {
    vorn_random_play = 1;
    engine_.surround = 0;
    vorn_gui_build();
    const gui_window &c = gui_windows[gui_controls_window];
    ASSERT_EQ(c.button_count, 8);
    const struct {
        const char *text;
        int x, kind;
        int (*action)();
    } want[] = {
        {"|<", 2, GUI_PUSH, util_previous_track}, {"<<", 34, GUI_AUTO_REPEAT, util_rewind},
        {"||", 66, GUI_TOGGLE, util_pause},       {">>", 98, GUI_AUTO_REPEAT, util_fast_forward},
        {">|", 130, GUI_PUSH, util_next_track},   {"S", 162, GUI_TOGGLE, util_surround_toggle},
        {"R", 194, GUI_TOGGLE, util_random_toggle}, {"x", 226, GUI_PUSH, util_quit},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(c.buttons[i].text, want[i].text);
        EXPECT_EQ(c.buttons[i].x, want[i].x);
        EXPECT_EQ(c.buttons[i].y, 2);
        EXPECT_EQ(c.buttons[i].w, 32);
        EXPECT_EQ(c.buttons[i].h, 16);
        EXPECT_EQ(c.buttons[i].kind, want[i].kind);
        EXPECT_EQ(c.buttons[i].callback, want[i].action) << want[i].text;
    }
    EXPECT_STREQ(c.buttons[gui_pause_button].text, "||");
    EXPECT_EQ(c.buttons[gui_pause_button].state, 0);
    EXPECT_EQ(c.buttons[gui_random_button].state, 1);
    EXPECT_EQ(c.buttons[gui_surround_button].state, 0);

    const gui_window &p = gui_windows[gui_playlist_window];
    ASSERT_EQ(p.listbox_count, 1);
    const gui_listbox &lb = p.listboxes[gui_playlist_listbox];
    EXPECT_EQ(lb.x, 10);
    EXPECT_EQ(lb.y, 10);
    EXPECT_EQ(lb.w, 280);
    EXPECT_EQ(lb.h, 180);
    ASSERT_EQ(p.button_count, 2);
    EXPECT_EQ(p.buttons[lb.up_button].x, 280);
    EXPECT_EQ(p.buttons[lb.up_button].y, 10);
    EXPECT_EQ(p.buttons[lb.down_button].x, 280);
    EXPECT_EQ(p.buttons[lb.down_button].y, 180);
}

// Clicks on the buttons act as the keys of the same actions: ">|" ends the track, "S"
// switches surround with the button, "x" quits.
TEST_F(GuiLayout, ButtonsSteerThePlayer) {
    vorn_gui_build();
    click(4);
    EXPECT_NE(track_end_flag, 0);
    click(5);
    EXPECT_EQ(engine_.surround, 1);
    EXPECT_EQ(gui_windows[gui_controls_window].buttons[gui_surround_button].state, 1);
    click(5);
    EXPECT_EQ(engine_.surround, 0);
    EXPECT_EQ(quit_flag, 0);
    click(7);
    EXPECT_NE(quit_flag, 0);
}

// The list holds every entry in the order it plays, numbered from 1 in that order, as
// display titles (or plain file names); names are text, percent signs and all; "R" and any
// refill show the list from the top in the new order.
TEST_F(GuiLayout, PlaylistInPlayOrder) {
    vorn_gui_fill_playlist();  // before the windows exist: nothing happens
    vorn_gui_build();
    for (const char *p : {"music/first_song.mp3", "C:\\MUSIC\\SECOND.MP3", "100%_sure %s%n.mp3"})
        vorn_playlist_add_entry(p);
    vorn_playlist_order[0] = 2;
    vorn_playlist_order[1] = 0;
    vorn_playlist_order[2] = 1;

    vorn_random_play = 1;
    beautify_filenames = -1;
    vorn_gui_fill_playlist();
    EXPECT_EQ(list_lines(), (std::vector<std::string>{"001: 100% Sure %s%n", "002: first Song", "003: Second"}));

    beautify_filenames = 0;
    gui_windows[gui_playlist_window].listboxes[gui_playlist_listbox].first_visible = 2;
    gui_windows[gui_playlist_window].dirty = 0;
    click(6);  // "R": random play off, and the list refilled
    EXPECT_EQ(vorn_random_play, 0);
    EXPECT_EQ(list_lines(),
              (std::vector<std::string>{"001: first_song.mp3", "002: SECOND.MP3", "003: 100%_sure %s%n.mp3"}));
    EXPECT_EQ(gui_windows[gui_playlist_window].listboxes[gui_playlist_listbox].first_visible, 0);
    EXPECT_NE(gui_windows[gui_playlist_window].dirty, 0);

    use_gui = 0;
    vorn_destroy_playlist();
    vorn_gui_fill_playlist();
    EXPECT_EQ(list_lines().size(), 3u);
}

// The colour section: "red green blue" from 0 to 255 each, stored divided by 4; values out
// of range are kept within it; a key with fewer than three numbers, or none, keeps its
// default; [gui] colours names the section, [gui_c_default] by default.
TEST_F(GuiLayout, ColourSection) {
    const struct {
        const char *ini;
        int entry, r, g, b;
    } cases[] = {
        {"", 252, 63, 0, 0},
        {"", 253, 0, 0, 0},
        {"", 254, 63, 63, 63},
        {"", 255, 32, 32, 32},
        {"[gui_c_default]\ntitlebar = 0 0 255\n", 252, 0, 0, 63},
        {"[gui_c_default]\ntitlebar = 0 0 255\n", 255, 32, 32, 32},
        {"[gui]\ncolours = mine\n[mine]\ntitlebar = 255 128 4\n", 252, 63, 32, 1},
        {"[gui]\ncolours = mine\n[gui_c_default]\ntitlebar = 0 0 255\n", 252, 63, 0, 0},
        {"[gui]\ncolours = [mine]\n[mine]\nbackground = 7 8 11\n", 255, 1, 2, 2},
        {"[gui]\ncolours = mine\n[mine]\nshadow = 300 -5 99999999999\n", 253, 63, 0, 63},
        {"[gui]\ncolours = mine\n[mine]\nhighlight = 1 2\n", 254, 63, 63, 63},
        {"[gui]\ncolours = mine\n[mine]\nhighlight = abc 8 12 99\n", 254, 0, 2, 3},
    };
    for (const auto &c : cases) {
        set_config_data(c.ini, static_cast<int>(std::strlen(c.ini)));
        _vorn_gui_read_colours();
        EXPECT_EQ(vorn_palette[c.entry].r, c.r) << c.ini << " entry " << c.entry;
        EXPECT_EQ(vorn_palette[c.entry].g, c.g) << c.ini << " entry " << c.entry;
        EXPECT_EQ(vorn_palette[c.entry].b, c.b) << c.ini << " entry " << c.entry;
    }
}

// Texts longer than a record's room are cut to it (a title to 79 characters, a button's
// text to 19, a label's to 1023), and a label written through a handle that names nothing
// changes nothing.
TEST_F(GuiLayout, LongTextsAreCutToTheirRoom) {
    const std::string long_text(5000, 'x');
    int w = vorn_gui_add_window(0, 0, 100, 100, long_text.c_str(), -1);
    int b = vorn_gui_add_button(w, 0, 0, 10, 10, long_text.c_str(), GUI_PUSH, nullptr);
    int l = vorn_gui_add_label(w, 0, 0, 10, 10, "", 0);
    vorn_gui_set_label(w, l, long_text.c_str());
    EXPECT_EQ(std::strlen(gui_windows[w].title), 79u);
    EXPECT_EQ(std::strlen(gui_windows[w].buttons[b].text), 19u);
    EXPECT_EQ(std::strlen(gui_windows[w].labels[l].text), 1023u);
    vorn_gui_set_label(w, l + 1, "elsewhere");
    vorn_gui_set_label(w + 1, l, "elsewhere");
    vorn_gui_set_button_state(-1, b, 1);
    EXPECT_EQ(std::strlen(gui_windows[w].labels[l].text), 1023u);
    EXPECT_EQ(gui_windows[w].buttons[b].state, 0);
}
