// Reading the visualisation's settings: enable keys ("YES" in any case, missing keys on,
// every other value off), the kernel's orientation and word parsing, and the divisor.
#include "tests/unit/vis_render_support.h"

#include "vis/vis_internal.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Reads the settings from `text` as the configuration file.
void read_settings(const std::string &text) {
    vis_render_support::need_allegro();
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    vorn_gfx_read_config();
}

// Keeps the settings the tests overwrite.
class VisConfig : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(waveforms_, gfx_waveform_enabled, sizeof waveforms_);
        std::memcpy(modifiers_, gfx_modifier_enabled, sizeof modifiers_);
        std::memcpy(kernel_, gfx_filter_kernel, sizeof kernel_);
        divisor_ = gfx_filter_divisor;
        reciprocal_ = gfx_filter_reciprocal;
    }
    void TearDown() override {
        std::memcpy(gfx_waveform_enabled, waveforms_, sizeof waveforms_);
        std::memcpy(gfx_modifier_enabled, modifiers_, sizeof modifiers_);
        std::memcpy(gfx_filter_kernel, kernel_, sizeof kernel_);
        gfx_filter_divisor = divisor_;
        gfx_filter_reciprocal = reciprocal_;
        set_config_data("", 0);
    }

private:
    int waveforms_[11], modifiers_[26], kernel_[3][3], divisor_ = 0;
    float reciprocal_ = 0;
};

const char *const blur = "[gf_blur]\n0 = 1 1 1\n1 = 1 1 1\n2 = 1 1 1\ndivisor = 9\n";

// Without the two sections every waveform and modifier may be chosen.
TEST_F(VisConfig, MissingSectionsEnableEverything) {
    for (int &e : gfx_waveform_enabled) e = 0;
    for (int &e : gfx_modifier_enabled) e = 0;
    read_settings(blur);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(gfx_waveform_enabled[i], -1) << "waveform " << i;
    for (int i = 0; i < 26; ++i) EXPECT_EQ(gfx_modifier_enabled[i], -1) << "modifier " << i;
}

// Only "YES" in some letter case enables; an empty value disables (it is not a missing
// key); keys match in any letter case and land on their own index.
TEST_F(VisConfig, EnableValues) {
    read_settings(std::string(blur) +
                  "[gfx_waveforms]\nDOTS = yes\nSOLID = YES\nCIRCLE = yEs\nLASER = on\n"
                  "DUALHORIZONTAL = true\nMULTICIRCLE = 1\nMULTILASER = no\nCORNERS =\n"
                  "spinlines = Yes\nCONCENTRIC = yes please\n"
                  "[gfx_modifiers]\nZOOMIN = no\nSUCKER = off\nROTATE_LEFT_ZOOM = YES\n"
                  "WARP = 0\n");
    const int waveforms[11] = {-1, -1, -1, 0, 0, 0, 0, 0, -1, 0, -1};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(gfx_waveform_enabled[i], waveforms[i]) << "waveform " << i;
    for (int i = 0; i < 26; ++i) {
        int expected = (i == 0 || i == 24 || i == 25) ? 0 : -1;
        EXPECT_EQ(gfx_modifier_enabled[i], expected) << "modifier " << i;
    }
}

// Key "r" word "c" becomes kernel[c][r]; words read as decimal with a sign, stopping at the
// first non-digit; missing words give 0; the divisor also takes hexadecimal.
TEST_F(VisConfig, KernelOrientationAndWords) {
    read_settings("[graphics]\nfilter = edge\n"
                  "[edge]\n0 = 1 2 3\n1 = -4 +5 6x\n2 = 007 junk\ndivisor = 0x10\n");
    const int by_row[3][3] = {{1, 2, 3}, {-4, 5, 6}, {7, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(gfx_filter_kernel[c][r], by_row[r][c]) << "key " << r << " word " << c;
    EXPECT_EQ(gfx_filter_divisor, 16);
    EXPECT_EQ(gfx_filter_reciprocal, 1.0f / 16);
}

// A missing divisor is 0: the reciprocal is infinite. A missing filter section falls
// back to a plain 3x3 blur instead of a black picture.
TEST_F(VisConfig, DivisorAndMissingSection) {
    read_settings("[gf_blur]\n0 = 0 0 0\n1 = 0 1 0\n2 = 0 0 0\n");
    EXPECT_EQ(gfx_filter_divisor, 0);
    EXPECT_TRUE(std::isinf(gfx_filter_reciprocal));
    EXPECT_GT(gfx_filter_reciprocal, 0);

    read_settings("[graphics]\nfilter = nowhere\n");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(gfx_filter_kernel[c][r], 1);
    EXPECT_EQ(gfx_filter_divisor, 9);
    EXPECT_EQ(gfx_filter_reciprocal, static_cast<float>(1.0 / 9));
}

// The reciprocal is 1/divisor rounded once to single precision.
TEST_F(VisConfig, Reciprocal) {
    EXPECT_EQ(_vorn_gfx_reciprocal(9), static_cast<float>(1.0 / 9));
    EXPECT_EQ(_vorn_gfx_reciprocal(-3), static_cast<float>(-1.0 / 3));
    EXPECT_EQ(_vorn_gfx_reciprocal(1), 1.0f);
    EXPECT_TRUE(std::isinf(_vorn_gfx_reciprocal(0)));
}

}  // namespace
