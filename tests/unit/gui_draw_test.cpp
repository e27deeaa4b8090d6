// Drawing the toolkit's windows on memory bitmaps: the frame's rings and the title bar,
// labels framed and not, buttons up and pressed with centred texts, list boxes (empty,
// scrolled, with lines cut to fit), the composed screen with the top window and the pointer,
// and the 70-a-second repaint schedule.
#include "tests/unit/gui_fixture.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One expected pixel of a window's bitmap.
struct pixel {
    int x, y, colour;
};

// Checks a table of pixels of bitmap `b`.
void expect_pixels(BITMAP *b, const std::vector<pixel> &table, const char *what) {
    for (const pixel &p : table)
        EXPECT_EQ(getpixel(b, p.x, p.y), p.colour) << what << " at (" << p.x << ", " << p.y << ")";
}

class GuiDraw : public GuiTest {};

}  // namespace

// A window's frame, title bar and client area, pixel for pixel, at the window's place in
// the back buffer: the client area of 40 x 30 gives a bitmap of 48 x 50.
TEST_F(GuiDraw, FrameAndTitleBar) {
    int w = vorn_gui_add_window(10, 20, 40, 30, "", -1);
    vorn_gui_draw_window(w);
    BITMAP *bmp = gui_windows[w].bitmap;
    ASSERT_EQ(bmp->w, 48);
    ASSERT_EQ(bmp->h, 50);
    expect_pixels(bmp, {
        // outer bevel: two shadow rings, lit at the top and the left
        {0, 0, 253}, {47, 0, 253}, {0, 49, 253}, {47, 49, 253},
        {1, 1, 254}, {46, 1, 254}, {1, 48, 254}, {46, 48, 253}, {46, 20, 253}, {20, 48, 253},
        // the ring in the title-bar colour
        {2, 2, 252}, {45, 47, 252}, {2, 30, 252}, {30, 47, 252},
        // inner bevel: shadow at the top and the left, lit at the right and the bottom
        {3, 3, 253}, {20, 3, 253}, {3, 20, 253}, {44, 3, 254}, {44, 30, 254}, {3, 46, 254}, {44, 46, 254},
        // title bar: rows 4 to 16, its last two rows a light and a dark line
        {4, 4, 252}, {43, 14, 252}, {4, 15, 254}, {43, 15, 254}, {4, 16, 253}, {43, 16, 253},
        // the client area below the title bar's last row
        {4, 17, 255}, {43, 45, 255},
    }, "frame");
    EXPECT_EQ(getpixel(gui_back_buffer, 10, 20), 253);
    EXPECT_EQ(getpixel(gui_back_buffer, 12, 22), 252);
    EXPECT_EQ(getpixel(gui_back_buffer, 14, 37), 255);
    EXPECT_EQ(gui_windows[w].dirty, 0);
}

// The title in the highlight at (6, 6) over its shadow at (7, 7); a window's content is
// copied into the client area under the title bar's last row.
TEST_F(GuiDraw, TitleAndContent) {
    BITMAP *content = create_bitmap_ex(8, 40, 30);
    clear_to_color(content, 7);
    int w = vorn_gui_add_window(0, 0, 40, 30, "Ab", -1);
    gui_windows[w].content = content;
    vorn_gui_draw_window(w);
    BITMAP *bmp = gui_windows[w].bitmap;
    auto light = text_pixels("Ab", 6, 6), dark = text_pixels("Ab", 7, 7);
    ASSERT_FALSE(light.empty());
    for (auto [x, y] : light) EXPECT_EQ(getpixel(bmp, x, y), 254) << x << "," << y;
    for (auto [x, y] : dark) {
        if (light.count({x, y})) continue;
        EXPECT_EQ(getpixel(bmp, x, y), 253) << x << "," << y;
    }
    EXPECT_EQ(getpixel(bmp, 4, 16), 253);
    EXPECT_EQ(getpixel(bmp, 4, 17), 7);
    EXPECT_EQ(getpixel(bmp, 43, 45), 7);
    EXPECT_EQ(getpixel(bmp, 44, 45), 254);
    destroy_bitmap(content);
}

// Labels: a framed one is filled in the highlight and outlined; an unframed one clears its
// box to the background over the content; texts start 2 pixels in, run past a narrow box,
// and a text with percent signs is drawn as it stands.
TEST_F(GuiDraw, Labels) {
    BITMAP *content = create_bitmap_ex(8, 200, 60);
    clear_to_color(content, 7);
    int w = vorn_gui_add_window(0, 0, 200, 60, "", -1);
    gui_windows[w].content = content;
    vorn_gui_add_label(w, 5, 6, 20, 11, "", -1);
    vorn_gui_add_label(w, 40, 6, 20, 11, "", 0);
    vorn_gui_add_label(w, 70, 6, 10, 11, "%s%n%d", 0);
    vorn_gui_draw_window(w);
    BITMAP *bmp = gui_windows[w].bitmap;
    // the framed box is (9, 22)-(29, 33)
    expect_pixels(bmp, {{9, 22, 253}, {29, 22, 253}, {9, 33, 253}, {29, 33, 253}, {19, 22, 253},
                        {10, 23, 254}, {28, 32, 254}, {19, 27, 254}, {8, 22, 7}, {30, 33, 7}},
                  "framed label");
    // the unframed box is (44, 22)-(64, 33)
    EXPECT_EQ(pixels_of(bmp, 255, 44, 22, 64, 33).size(), 21u * 12u);
    EXPECT_EQ(getpixel(bmp, 43, 22), 7);
    EXPECT_EQ(getpixel(bmp, 65, 33), 7);
    // the text of the third, from (76, 24), well past its box's right edge at 84
    auto want = text_pixels("%s%n%d", 76, 24);
    EXPECT_EQ(pixels_of(bmp, 253, 70, 20, 199, 40), want);
    bool past = false;
    for (auto [x, y] : want) past = past || x > 84;
    EXPECT_TRUE(past);
    destroy_bitmap(content);
}

// Buttons: released, lit at the top and left inner edges; pressed, dark there and lit at
// the right and bottom; a one-character text centred on the button's own width; an empty
// text draws nothing.
TEST_F(GuiDraw, Buttons) {
    int w = vorn_gui_add_window(0, 0, 100, 40, "", -1);
    vorn_gui_add_button(w, 2, 2, 32, 16, "S", GUI_TOGGLE, nullptr);
    int down = vorn_gui_add_button(w, 40, 2, 32, 16, "", GUI_PUSH, nullptr);
    vorn_gui_add_button(w, 2, 20, 32, 16, "", GUI_PUSH, nullptr);
    gui_windows[w].buttons[down].state = -1;
    vorn_gui_draw_window(w);
    BITMAP *bmp = gui_windows[w].bitmap;
    // the released button's box is (6, 18)-(38, 34)
    expect_pixels(bmp, {{6, 18, 253}, {38, 34, 253}, {7, 19, 254}, {7, 25, 254}, {20, 19, 254},
                        {37, 25, 253}, {20, 33, 253}, {37, 33, 253}, {8, 20, 255}},
                  "released button");
    // the pressed one's is (44, 18)-(76, 34)
    expect_pixels(bmp, {{44, 18, 253}, {76, 34, 253}, {45, 19, 253}, {45, 25, 253}, {60, 19, 253},
                        {75, 25, 254}, {60, 33, 254}, {75, 33, 254}, {46, 20, 255}},
                  "pressed button");
    // "S" is 8 pixels wide and high: it starts at (6 + 16 - 4, 18 + 8 - 4)
    EXPECT_EQ(pixels_of(bmp, 253, 8, 20, 36, 32), text_pixels("S", 18, 22));
    // the empty button's inside, (8, 38)-(36, 50), stays clear
    EXPECT_EQ(pixels_of(bmp, 255, 8, 38, 36, 50).size(), 29u * 13u);
}

// An empty list box: the list area, the scroll column and a thumb that fills the column
// between the scroll buttons but for a one-pixel margin.
TEST_F(GuiDraw, EmptyListBox) {
    int w = vorn_gui_add_window(0, 0, 300, 200, "", -1);
    vorn_gui_add_listbox(w, 10, 10, 280, 180);
    vorn_gui_draw_window(w);
    BITMAP *bmp = gui_windows[w].bitmap;
    // list area (14, 26)-(284, 206); column (284, 36)-(294, 196); thumb (285, 37)-(293, 195)
    expect_pixels(bmp, {{14, 26, 253}, {284, 26, 253}, {14, 206, 253}, {284, 206, 253},
                        {15, 27, 254}, {283, 205, 254}, {150, 100, 254},
                        {284, 100, 253}, {294, 100, 253}, {289, 36, 253}, {289, 196, 253},
                        {285, 37, 254}, {293, 195, 254}, {289, 100, 254},
                        // the scroll buttons' own outlines and lit edges
                        {289, 26, 253}, {285, 27, 254}, {294, 206, 253}, {285, 197, 254}},
                  "empty list box");
}

// The thumb's offset: (h - 20) x first / count, truncated, at most h - 31.
TEST_F(GuiDraw, ThumbOffsets) {
    const struct {
        int h, first, count, offset;
    } cases[] = {{180, 0, 30, 0}, {180, 15, 30, 80}, {180, 29, 30, 149}, {180, 1, 3, 53},
                 {180, 2, 3, 106}, {180, 0, 1, 0}, {100, 9, 10, 69}};
    for (const auto &c : cases)
        EXPECT_EQ(_vorn_gui_thumb_offset(c.h, c.first, c.count), c.offset)
            << c.h << " " << c.first << "/" << c.count;
}

// Thirty lines: from the top, lines 0 to 17 show 10 pixels apart and the thumb is at the
// top; scrolled to the last line, the thumb's offset 154 is lowered to 149 and only that
// line shows.
TEST_F(GuiDraw, ListBoxLinesAndThumb) {
    int w = vorn_gui_add_window(0, 0, 300, 200, "", -1);
    int lb = vorn_gui_add_listbox(w, 10, 10, 280, 180);
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) {
        lines.push_back("line " + std::to_string(i));
        vorn_gui_listbox_add(w, lb, lines.back().c_str());
    }
    vorn_gui_draw_window(w);
    BITMAP *bmp = gui_windows[w].bitmap;
    std::set<std::pair<int, int>> want;
    for (int n = 0; n < 18; ++n)
        for (auto p : text_pixels(lines[n].c_str(), 16, 28 + 10 * n)) want.insert(p);
    EXPECT_EQ(pixels_of(bmp, 253, 15, 27, 283, 205), want);
    expect_pixels(bmp, {{289, 36, 253}, {289, 37, 254}, {289, 47, 254}, {289, 48, 253}}, "top thumb");

    gui_windows[w].listboxes[lb].first_visible = 29;
    gui_windows[w].dirty = -1;
    vorn_gui_draw_window(w);
    EXPECT_EQ(pixels_of(bmp, 253, 15, 27, 283, 205), text_pixels("line 29", 16, 28));
    // thumb rows 26 + 11 + 149 = 186 to 196
    expect_pixels(bmp, {{289, 185, 253}, {289, 186, 254}, {289, 196, 254}, {285, 190, 254},
                        {293, 190, 254}, {294, 190, 253}}, "bottom thumb");
}

// A line is cut, in the list box's own copy, when it is both wider than w - 12 pixels and
// longer than w/9 + 2 characters; it stays cut when scrolled away and back.
TEST_F(GuiDraw, LongLinesAreCut) {
    const struct {
        int w, length, kept;
    } cases[] = {
        {280, 33, 33}, {280, 34, 33}, {280, 200, 33},  // 264 px fits in 268; 272 does not
        {100, 12, 12}, {100, 13, 13}, {100, 14, 13},   // wider than 88 px, but not longer than 13
    };
    for (const auto &c : cases) {
        vorn_gui_reset();
        ASSERT_TRUE(_vorn_gui_start());
        int w = vorn_gui_add_window(0, 0, 300, 200, "", -1);
        int lb = vorn_gui_add_listbox(w, 10, 10, c.w, 180);
        std::string text(static_cast<std::size_t>(c.length), 'W');
        vorn_gui_listbox_add(w, lb, text.c_str());
        vorn_gui_listbox_add(w, lb, "second");
        gui_listbox &box = gui_windows[w].listboxes[lb];
        vorn_gui_draw_window(w);
        EXPECT_EQ(std::strlen(box.items[0]), static_cast<std::size_t>(c.kept)) << c.w << "/" << c.length;
        box.first_visible = 1;
        gui_windows[w].dirty = -1;
        vorn_gui_draw_window(w);
        box.first_visible = 0;
        gui_windows[w].dirty = -1;
        vorn_gui_draw_window(w);
        EXPECT_EQ(std::strlen(box.items[0]), static_cast<std::size_t>(c.kept)) << "scrolled back";
        // the line as it now stands is what shows, as far as the list area reaches
        const int right = 14 + c.w - 11;
        std::set<std::pair<int, int>> want;
        for (auto p : text_pixels(box.items[0], 16, 28))
            if (p.first <= right) want.insert(p);
        EXPECT_EQ(pixels_of(gui_windows[w].bitmap, 253, 15, 27, right, 36), want);
    }
}

// The screen: the background, the visible windows in index order, the top window over the
// others, a hidden window nowhere, the pointer's tip at the mouse position, all copied to
// the screen.
TEST_F(GuiDraw, ComposedScreen) {
    BITMAP *saved = screen;
    BITMAP *fake = create_bitmap_ex(8, 640, 480);
    clear_to_color(fake, 0);
    screen = fake;
    int a = vorn_gui_add_window(0, 0, 100, 60, "", 0);
    int b = vorn_gui_add_window(50, 30, 100, 60, "", -1);
    int hidden = vorn_gui_add_window(300, 200, 50, 50, "", -1);
    gui_windows[hidden].visible = 0;
    mouse_x = 200;
    mouse_y = 150;

    gui_top_window = b;
    vorn_gui_draw();
    EXPECT_EQ(getpixel(screen, 50, 30), 253);    // b's corner, over a's client area
    gui_top_window = a;
    vorn_gui_draw();
    EXPECT_EQ(getpixel(screen, 50, 30), 255);    // a's client area over b's corner
    EXPECT_EQ(getpixel(screen, 157, 105), 253);  // b's far corner, outside a
    EXPECT_EQ(getpixel(screen, 300, 200), 255);  // the hidden window is not drawn
    EXPECT_EQ(getpixel(screen, 600, 400), 255);  // the background
    EXPECT_EQ(getpixel(screen, 200, 150), 253);  // the pointer's tip
    EXPECT_EQ(getpixel(screen, 201, 152), 254);
    EXPECT_EQ(getpixel(screen, 205, 150), 255);  // transparent: what lies below shows
    screen = saved;
    destroy_bitmap(fake);
}

// At most 70 frames a second: a pass sooner than its slot (less a quarter period) shows
// nothing; passes that arrive at 70 a second with some jitter all show; after a long gap
// the schedule starts again from the frame that comes.
TEST_F(GuiDraw, RepaintSchedule) {
    _vorn_gui_frame_reset();
    const long long P = 1000000 / 70;
    const struct {
        long long at_us;
        bool due;
    } steps[] = {
        {1000000, true},           {1000000 + 5000, false},   {1000000 + P - P / 4 - 1, false},
        {1000000 + P - P / 4, true}, {1000000 + 2 * P - 1000, true}, {1000000 + 3 * P + 900, true},
        {1000000 + 3 * P + 1000, false}, {1000000 + 10 * P, true}, {1000000 + 10 * P + P / 2, false},
    };
    for (const auto &s : steps) EXPECT_EQ(_vorn_gui_frame_due(s.at_us), s.due) << s.at_us;

    // as a deadline of the loops' wait: none before the first frame (the loops before the
    // track loop must not be woken by it), then the next slot less a quarter period
    _vorn_gui_frame_reset();
    EXPECT_EQ(_vorn_gui_next_frame(), wake::never);
    ASSERT_TRUE(_vorn_gui_frame_due(2000000));
    EXPECT_EQ(_vorn_gui_next_frame(), wake::time_point(std::chrono::microseconds(2000000 + P - P / 4)));

    _vorn_gui_frame_reset();
    int shown = 0;
    for (long long t = 0; t < 1000000; t += 1000) shown += _vorn_gui_frame_due(5000000 + t);
    EXPECT_GE(shown, 69);
    EXPECT_LE(shown, 71);
}
