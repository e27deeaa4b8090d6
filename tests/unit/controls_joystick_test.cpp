// The joystick map reader: which joystick flag each slot ends up pointing at, volume_fine,
// and what the dispatcher does with an exit-code control read from the settings.
#include "controls_fixture.h"

#include <string>

namespace {

void use_settings(const std::string &text) { set_config_data(text.c_str(), static_cast<int>(text.size())); }

class JoystickMap : public ControlsTest {};

}  // namespace

// Without the section every slot is the zero flag and volume_fine is on.
TEST_F(JoystickMap, MissingSection) {
    volume_fine = 0;
    jstick_actions[JSTICK_PAUSE] = &joy[0].button[0].b;
    use_settings("[options]\n");
    jstick_read_map();
    for (int *slot : jstick_actions) EXPECT_EQ(slot, &jstick_no_control);
    EXPECT_EQ(volume_fine, -1);
}

// Each control key binds its own flag; names in any case; unknown names and NONE are
// ignored; of two controls naming one action the one read later wins.
TEST_F(JoystickMap, ControlsBindTheirFlags) {
    use_settings("[joystick_control]\n"
                 "up = volume_up\n"
                 "down = VOLUME_DOWN\n"
                 "left = Previous_Track\n"
                 "right = NEXT_TRACK\n"
                 "fire1 = NEXT_TRACK\n"
                 "fire21 = NEXT_TRACK\n"
                 "fire2 = SURROUND_TOGGLE\n"
                 "fire3 = RANDOM\n"
                 "fire8 = EXIT_CODE_3\n"
                 "up2 = QUIT\n"
                 "right2 = none\n"
                 "fire22 = SURROUND_SOUND\n");
    jstick_read_map();
    EXPECT_EQ(jstick_actions[JSTICK_VOLUME_UP], &joy[0].stick[0].axis[1].d1);
    EXPECT_EQ(jstick_actions[JSTICK_VOLUME_DOWN], &joy[0].stick[0].axis[1].d2);
    EXPECT_EQ(jstick_actions[JSTICK_PREVIOUS_TRACK], &joy[0].stick[0].axis[0].d1);
    EXPECT_EQ(jstick_actions[JSTICK_NEXT_TRACK], &joy[1].button[0].b);  // fire21 read last
    EXPECT_EQ(jstick_actions[JSTICK_RANDOM], &joy[0].button[2].b);
    EXPECT_EQ(jstick_actions[JSTICK_EXIT_CODE_3], &joy[0].button[7].b);
    EXPECT_EQ(jstick_actions[JSTICK_QUIT], &joy[1].stick[0].axis[1].d1);
    EXPECT_EQ(jstick_actions[JSTICK_SURROUND_SOUND], &joy[1].button[1].b);  // not SURROUND_TOGGLE
    EXPECT_EQ(jstick_actions[JSTICK_PAUSE], &jstick_no_control);
}

// volume_fine is on only for the word yes, in any case.
TEST_F(JoystickMap, VolumeFineWords) {
    const struct {
        const char *value;
        int fine;
    } cases[] = {{"yes", -1}, {"Yes", -1}, {"YES", -1}, {"no", 0}, {"1", 0}, {"true", 0}, {"yess", 0}};
    for (const auto &c : cases) {
        use_settings(std::string("[joystick_control]\nvolume_fine = ") + c.value + "\n");
        jstick_read_map();
        EXPECT_EQ(volume_fine, c.fine) << c.value;
    }
}

// A control read from the settings as EXIT_CODE_3 ends the program with 3 when held.
TEST_F(JoystickMap, ExitCodeControlFromSettings) {
    use_settings("[joystick_control]\nfire4 = exit_code_3\n");
    jstick_read_map();
    EXPECT_EXIT(
        {
            joy[0].button[3].b = 1;
            vorn_poll_input(0);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(vorn_poll_input(0), 0);  // released: nothing happens
}

// The set-up without a joystick warns, saves the joystick data into the settings and still
// reads the map. The saved data never pins the library to "no joystick" (joytype 0 would
// keep a pad plugged in later from being detected), but a type the user wrote stays.
TEST_F(JoystickMap, SetUpWithoutAJoystick) {
    const struct {
        const char *joystick_section;  // what the settings hold before the start
        const char *type_after;        // the saved joystick type afterwards (null: none)
    } cases[] = {
        {"", nullptr},
        {"[joystick]\njoytype = 0\n", "0"},
    };
    for (const auto &c : cases) {
        use_settings(std::string(c.joystick_section) + "[joystick_control]\nfire1 = PAUSE\nvolume_fine = no\n");
        ::testing::internal::CaptureStdout();
        jstick_get_functionality();
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Warning: No joystick found.\n         Joystick functionality will be disabled.\n");
        const char *type = get_config_string("joystick", "joytype", nullptr);
        if (c.type_after)
            EXPECT_STREQ(type, c.type_after) << c.joystick_section;
        else
            EXPECT_EQ(type, nullptr) << type;
        EXPECT_EQ(jstick_actions[JSTICK_PAUSE], &joy[0].button[0].b);
        EXPECT_EQ(volume_fine, 0);
        EXPECT_EQ(vorn_poll_input(0), 0);
        EXPECT_EQ(vorn_paused, 0);
        remove_joystick();
    }
}
