// Screenshots: the first free "shot%03d.bmp" of the current directory, holding the screen's
// exact palette indexes and `vorn_palette`; nothing at all without a screen.
#include "tests/unit/allegro_once.h"
#include <gtest/gtest.h>

#include <allegro.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "tests/unit/dosfs_tempdir.h"
#include "vis/screenshot.h"
#include "vis/vis_state.h"

namespace {

// Allegro without a display: memory bitmaps and the BMP reader and writer only.
void need_allegro() {
    if (!system_driver) {
        set_uformat(U_ASCII);
        ASSERT_EQ(vorn_test_install_allegro(), 0);
    }
}

// Runs the test inside a fresh directory and comes back afterwards.
class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        need_allegro();
        old_ = std::filesystem::current_path();
        ASSERT_FALSE(dir_.path().empty());
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        screen = saved_screen_;
    }
    // Names of the files in the test directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    temp_dir dir_;
    BITMAP *saved_screen_ = screen;

private:
    std::filesystem::path old_;
};

// The name search, by the files already present.
TEST_F(Screenshot, FirstFreeName) {
    struct Case {
        std::vector<std::string> present;
        const char *expected;
    } cases[] = {
        {{}, "shot000.bmp"},
        {{"shot000.bmp", "shot001.bmp"}, "shot002.bmp"},
        {{"shot001.bmp"}, "shot000.bmp"},
        {{"SHOT000.BMP"}, "shot001.bmp"},      // the same file to DOS
        {{"shot000.bmp.old", "shot00.bmp"}, "shot000.bmp"},
    };
    for (const Case &c : cases) {
        for (const auto &e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove(e.path());
        for (const auto &f : c.present) dir_.write(f, "x");
        char name[32];
        ASSERT_TRUE(_vorn_gfx_screenshot_name(name, sizeof name));
        EXPECT_STREQ(name, c.expected) << "with " << c.present.size() << " files present";
    }
}

// Past shot999.bmp the number simply grows to four digits.
TEST_F(Screenshot, NumbersGrowPastThreeDigits) {
    for (int n = 0; n < 1000; n++) {
        char f[32];
        std::snprintf(f, sizeof f, "shot%03d.bmp", n);
        dir_.write(f);
    }
    char name[32];
    ASSERT_TRUE(_vorn_gfx_screenshot_name(name, sizeof name));
    EXPECT_STREQ(name, "shot1000.bmp");
}

// A buffer too small for the name gives no name rather than a cut one.
TEST_F(Screenshot, TooSmallBufferGivesNoName) {
    char name[8] = "junk";
    EXPECT_FALSE(_vorn_gfx_screenshot_name(name, sizeof name));
    EXPECT_STREQ(name, "");
}

// The saved file holds every pixel's palette index and the palette itself.
TEST_F(Screenshot, SavesScreenIndexesAndPalette) {
    BITMAP *fake = create_bitmap_ex(8, 320, 200);
    ASSERT_NE(fake, nullptr);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) putpixel(fake, x, y, (x * 7 + y * 3) & 255);
    for (int i = 0; i < 256; i++) {
        vorn_palette[i].r = i % 64;
        vorn_palette[i].g = (i / 4) % 64;
        vorn_palette[i].b = 63 - i % 64;
    }
    dir_.write("shot000.bmp", "taken");
    screen = fake;
    vorn_gfx_screenshot();
    screen = saved_screen_;

    ASSERT_TRUE(std::filesystem::exists(dir_.at("shot001.bmp")));
    PALETTE pal;
    set_color_conversion(COLORCONV_NONE);
    BITMAP *back = load_bitmap(dir_.at("shot001.bmp").c_str(), pal);
    set_color_conversion(COLORCONV_TOTAL);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(bitmap_color_depth(back), 8);
    ASSERT_EQ(back->w, 320);
    ASSERT_EQ(back->h, 200);
    int wrong = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) wrong += getpixel(back, x, y) != getpixel(fake, x, y);
    EXPECT_EQ(wrong, 0) << "pixels whose index changed";
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(pal[i].r, vorn_palette[i].r) << i;
        EXPECT_EQ(pal[i].g, vorn_palette[i].g) << i;
        EXPECT_EQ(pal[i].b, vorn_palette[i].b) << i;
    }
    destroy_bitmap(back);
    destroy_bitmap(fake);
    std::memset(vorn_palette, 0, sizeof(PALETTE));
}

// A screen of another size (the GUI's) is saved whole.
TEST_F(Screenshot, SavesWholeScreenOfAnySize) {
    BITMAP *fake = create_bitmap_ex(8, 640, 480);
    ASSERT_NE(fake, nullptr);
    clear_to_color(fake, 9);
    putpixel(fake, 639, 479, 200);
    screen = fake;
    vorn_gfx_screenshot();
    screen = saved_screen_;
    PALETTE pal;
    set_color_conversion(COLORCONV_NONE);
    BITMAP *back = load_bitmap(dir_.at("shot000.bmp").c_str(), pal);
    set_color_conversion(COLORCONV_TOTAL);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 640);
    EXPECT_EQ(back->h, 480);
    EXPECT_EQ(getpixel(back, 0, 0), 9);
    EXPECT_EQ(getpixel(back, 639, 479), 200);
    destroy_bitmap(back);
    destroy_bitmap(fake);
}

// In text mode (no screen bitmap) nothing is written.
TEST_F(Screenshot, NothingWithoutAScreen) {
    screen = nullptr;
    vorn_gfx_screenshot();
    EXPECT_TRUE(files().empty());
}

}  // namespace
