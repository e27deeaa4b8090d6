// The toolkit's mouse rules as sequences of (position, left button) passes and the states
// they leave: the press latch, auto-repeat, toggles, the strict edges, drags by the title
// bar, windows without mouse input, overlapping and hidden windows, and the scroll buttons.
#include "tests/unit/gui_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

// How often each button's callback ran, by the button's letter.
std::map<char, int> fires;

template <char C>
int fire() {
    ++fires[C];
    return 0;
}

// One pass: the pointer at (x, y), the left button down when `down`.
struct pass {
    int x, y, down;
};

// One sequence and the state it must leave.
struct mouse_case {
    const char *name;
    bool hide_second;          // window 2 is hidden first
    std::vector<pass> passes;
    const char *fired;         // letter and count of each callback that ran, in letter order
    const char *held;          // letters of the buttons whose state is non-zero
    int latch, drag, top;
    int x1, y1, x2, y2;        // where windows 1 and 2 end up
};

class GuiMouse : public GuiTest {
protected:
    // The scene: a main window without mouse input, window 1 at (10, 10) with a push (P),
    // an auto-repeat (A), a toggle (G), a push reaching the client area's right edge (R),
    // a push (D) and an auto-repeat (F) that window 2 overlaps; window 2 at (60, 20) with
    // a push (C) over D and an auto-repeat (E) over F. Window 1's client area starts at
    // (14, 26), window 2's at (64, 36).
    void SetUp() override {
        GuiTest::SetUp();
        fires.clear();
        vorn_gui_add_window(0, 0, 300, 200, "main", 0);
        int w1 = vorn_gui_add_window(10, 10, 100, 60, "one", -1);
        vorn_gui_add_button(w1, 10, 10, 20, 10, "P", GUI_PUSH, fire<'P'>);
        vorn_gui_add_button(w1, 40, 10, 20, 10, "A", GUI_AUTO_REPEAT, fire<'A'>);
        vorn_gui_add_button(w1, 70, 10, 20, 10, "G", GUI_TOGGLE, fire<'G'>);
        vorn_gui_add_button(w1, 80, 30, 20, 10, "R", GUI_PUSH, fire<'R'>);
        vorn_gui_add_button(w1, 50, 20, 20, 10, "D", GUI_PUSH, fire<'D'>);
        vorn_gui_add_button(w1, 88, 20, 10, 10, "F", GUI_AUTO_REPEAT, fire<'F'>);
        int w2 = vorn_gui_add_window(60, 20, 60, 40, "two", -1);
        vorn_gui_add_button(w2, 0, 10, 30, 10, "C", GUI_PUSH, fire<'C'>);
        vorn_gui_add_button(w2, 40, 10, 15, 10, "E", GUI_AUTO_REPEAT, fire<'E'>);
    }

    // Runs the passes of a sequence.
    static void run(const std::vector<pass> &passes) {
        for (const pass &p : passes) {
            mouse_x = p.x;
            mouse_y = p.y;
            mouse_b = p.down ? 1 : 0;
            vorn_gui_mouse();
        }
    }

    // "A3 G1": the callbacks that ran.
    static std::string fired() {
        std::string out;
        for (auto [c, n] : fires) {
            if (!n) continue;
            if (!out.empty()) out += ' ';
            out += c + std::to_string(n);
        }
        return out;
    }

    // "G P": the buttons that are down (or on).
    static std::string held() {
        std::string out;
        std::map<char, int> states;
        for (int w = 0; w < gui_window_count; ++w)
            for (int b = 0; b < gui_windows[w].button_count; ++b)
                states[gui_windows[w].buttons[b].text[0]] = gui_windows[w].buttons[b].state;
        for (auto [c, s] : states) {
            if (!s) continue;
            if (!out.empty()) out += ' ';
            out += c;
        }
        return out;
    }
};

}  // namespace

TEST_F(GuiMouse, Sequences) {
    const mouse_case cases[] = {
        {"a push button fires once per press",
         false, {{30, 40, 1}, {30, 40, 1}, {30, 40, 1}, {30, 40, 0}, {30, 40, 1}},
         "P2", "P", 0, -1, 2, 10, 10, 60, 20},
        {"released, a push button comes up and the latch is armed again",
         false, {{30, 40, 1}, {30, 40, 0}}, "P1", "", -1, -1, 2, 10, 10, 60, 20},
        {"a press begun on empty space fires the push button it is moved onto, once",
         false, {{200, 150, 1}, {30, 40, 1}, {30, 40, 1}}, "P1", "P", 0, -1, 2, 10, 10, 60, 20},
        {"an auto-repeat button fires at every pass and stays down when the pointer leaves it",
         false, {{58, 40, 1}, {58, 40, 1}, {58, 40, 1}, {200, 150, 1}}, "A3", "A", -1, -1, 2, 10, 10, 60, 20},
        {"a toggle flips once per press and keeps its state after the release",
         false, {{90, 40, 1}, {90, 40, 1}, {90, 40, 1}, {90, 40, 0}}, "G1", "G", -1, -1, 2, 10, 10, 60, 20},
        {"a second press turns the toggle off",
         false, {{90, 40, 1}, {90, 40, 0}, {90, 40, 1}, {90, 40, 0}}, "G2", "", -1, -1, 2, 10, 10, 60, 20},
        {"a press on a button's left or top edge misses it; one pixel in hits",
         false, {{24, 40, 1}, {24, 40, 0}, {30, 36, 1}, {30, 36, 0}, {25, 37, 1}}, "P1", "P", 0, -1, 2, 10, 10, 60, 20},
        {"the last four columns of the client area belong to no window",
         false, {{111, 60, 1}, {110, 60, 1}, {109, 60, 1}}, "R1", "R", 0, -1, 2, 10, 10, 60, 20},
        {"a window is dragged by its title bar and comes on top",
         false, {{50, 15, 1}, {80, 45, 1}, {80, 45, 0}}, "", "", -1, -1, 1, 40, 40, 60, 20},
        {"while dragging, another title bar under the pointer does nothing",
         false, {{50, 15, 1}, {90, 25, 1}}, "", "", -1, 1, 1, 50, 20, 60, 20},
        {"a window's left and top edges are outside it",
         false, {{10, 15, 1}, {10, 15, 0}, {50, 10, 1}}, "", "", -1, -1, 2, 10, 10, 60, 20},
        {"a window without mouse input can be neither dragged nor clicked",
         false, {{150, 5, 1}, {160, 5, 1}}, "", "", -1, -1, 2, 10, 10, 60, 20},
        {"of two title bars hit, the last window in index order is dragged",
         false, {{80, 22, 1}, {90, 32, 1}}, "", "", -1, 2, 2, 10, 10, 70, 30},
        {"overlapping push buttons: the first in index order spends the latch",
         false, {{70, 50, 1}, {70, 50, 1}}, "D1", "D", 0, -1, 2, 10, 10, 60, 20},
        {"overlapping auto-repeat buttons both fire at every pass",
         false, {{107, 50, 1}, {107, 50, 1}}, "E2 F2", "E F", -1, -1, 2, 10, 10, 60, 20},
        {"a hidden window takes no press",
         true, {{107, 50, 1}, {80, 22, 1}}, "F1", "F", -1, 1, 1, 10, 10, 60, 20},
    };
    for (const mouse_case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.hide_second) gui_windows[2].visible = 0;
        run(c.passes);
        EXPECT_EQ(fired(), c.fired);
        EXPECT_EQ(held(), c.held);
        EXPECT_EQ(gui_press_latch, c.latch);
        EXPECT_EQ(gui_drag_window, c.drag);
        EXPECT_EQ(gui_top_window, c.top);
        EXPECT_EQ(gui_windows[1].x, c.x1);
        EXPECT_EQ(gui_windows[1].y, c.y1);
        EXPECT_EQ(gui_windows[2].x, c.x2);
        EXPECT_EQ(gui_windows[2].y, c.y2);
    }
}

// A button under the pointer marks its window for redrawing, fired or not; a release
// marks the windows of the buttons that come up.
TEST_F(GuiMouse, PressesMarkWindowsDirty) {
    for (int w = 0; w < gui_window_count; ++w) gui_windows[w].dirty = 0;
    run({{70, 50, 1}});  // D fires in window 1; C, under it in window 2, does not
    EXPECT_NE(gui_windows[1].dirty, 0);
    EXPECT_NE(gui_windows[2].dirty, 0);
    EXPECT_EQ(gui_windows[0].dirty, 0);
    for (int w = 0; w < gui_window_count; ++w) gui_windows[w].dirty = 0;
    run({{200, 150, 0}});
    EXPECT_NE(gui_windows[1].dirty, 0);
    EXPECT_EQ(gui_windows[2].dirty, 0);
}

// The scroll buttons: one line per pass while held, down until only the last line shows,
// up to the first; an empty list does not move.
TEST_F(GuiMouse, ScrollButtons) {
    int w = vorn_gui_add_window(200, 100, 100, 60, "list", -1);
    int lb = vorn_gui_add_listbox(w, 0, 0, 100, 60);
    // client area at (204, 116); up button (90, 0), down button (90, 50), 10 x 10
    const pass up{296, 120, 1}, down{296, 170, 1};
    run({down, down});
    EXPECT_EQ(gui_windows[w].listboxes[lb].first_visible, 0);
    for (const char *t : {"a", "b", "c"}) vorn_gui_listbox_add(w, lb, t);
    run({down, down, down, down, down});
    EXPECT_EQ(gui_windows[w].listboxes[lb].first_visible, 2);
    run({up});
    EXPECT_EQ(gui_windows[w].listboxes[lb].first_visible, 1);
    run({up, up, up});
    EXPECT_EQ(gui_windows[w].listboxes[lb].first_visible, 0);
    vorn_gui_listbox_clear(w, lb);
    EXPECT_EQ(gui_windows[w].listboxes[lb].item_count, 0);
    EXPECT_EQ(gui_windows[w].listboxes[lb].first_visible, 0);
}
