// The key map: the key-name table, the [keyboard] reader and its fatal errors.
#include "controls_fixture.h"
#include "controls/keymap.h"

#include <set>
#include <string>
#include <unistd.h>

namespace {

// Makes `text` the current settings.
void use_settings(const std::string &text) { set_config_data(text.c_str(), static_cast<int>(text.size())); }

// The code stored for a key name.
int code_of(const char *name) {
    for (const key_name_entry &k : keymap::key_names)
        if (std::string(k.name) == name) return k.code;
    return -1;
}

// The codes of one key map row, without the empty slots.
std::vector<int> row(int action) {
    std::vector<int> out;
    for (int code : key_map[action])
        if (code) out.push_back(code);
    return out;
}

class KeyMap : public ControlsTest {};

}  // namespace

// Every name is distinct and names a distinct real key; the left Ctrl key (the playlist
// mark) has no name. The names whose Allegro constant is spelt otherwise map by meaning.
TEST_F(KeyMap, NameTableMapsEveryNameToItsOwnKey) {
    std::set<std::string> names;
    std::set<int> codes;
    for (const key_name_entry &k : keymap::key_names) {
        names.insert(k.name);
        codes.insert(k.code);
        EXPECT_GT(k.code, 0) << k.name;
        EXPECT_LT(k.code, KEY_MAX) << k.name;
        EXPECT_NE(k.code, KEY_LCONTROL) << k.name;
    }
    EXPECT_EQ(names.size(), 96u);
    EXPECT_EQ(codes.size(), 96u);
    EXPECT_STREQ(keymap::key_names[0].name, "ESC");
    EXPECT_STREQ(keymap::key_names[95].name, "DEL_PAD");

    const struct {
        const char *name;
        int code;
    } renamed[] = {
        {"SEMICOLON", KEY_COLON},     {"APOSTROPHE", KEY_QUOTE},     {"FULLSTOP", KEY_STOP},
        {"PAGE_UP", KEY_PGUP},        {"PAGE_DOWN", KEY_PGDN},       {"DELETE", KEY_DEL},
        {"INSERT", KEY_INSERT},       {"PRINTSCREEN", KEY_PRTSCR},   {"SCROLL_LOCK", KEY_SCRLOCK},
        {"NUM_LOCK", KEY_NUMLOCK},    {"LEFT_SHIFT", KEY_LSHIFT},    {"RIGHT_SHIFT", KEY_RSHIFT},
        {"CURSOR_UP", KEY_UP},        {"CURSOR_DOWN", KEY_DOWN},     {"CURSOR_LEFT", KEY_LEFT},
        {"CURSOR_RIGHT", KEY_RIGHT},  {"TILDE", KEY_TILDE},          {"BACKSLASH", KEY_BACKSLASH},
        {"DEL_PAD", KEY_DEL_PAD},     {"ENTER_PAD", KEY_ENTER_PAD},  {"ASTERISK", KEY_ASTERISK},
        {"SLASH_PAD", KEY_SLASH_PAD}, {"PAUSE", KEY_PAUSE},          {"0", KEY_0},
        {"0_PAD", KEY_0_PAD},         {"9_PAD", KEY_9_PAD},          {"F12", KEY_F12},
    };
    for (const auto &r : renamed) EXPECT_EQ(code_of(r.name), r.code) << r.name;
}

// Names and values in any letter case; NONE, an empty value and names outside the table
// assign nothing; several keys share an action in reading order; PAUSE names both.
TEST_F(KeyMap, ReaderFillsRowsInReadingOrder) {
    use_settings("[Keyboard]\n"
                 "esc = quit\n"
                 "Enter = Next_Track\n"
                 "ENTER_PAD = NEXT_TRACK\n"
                 "F1 = None\n"
                 "F2 =\n"
                 "CTRL = QUIT\n"
                 "PAUSE = PAUSE\n"
                 "1 = pad_1\n");
    key_map[ACTION_HELP][0] = KEY_H;  // the reader starts from an empty map
    keys_read_config();
    EXPECT_EQ(row(ACTION_QUIT), std::vector<int>{KEY_ESC});
    EXPECT_EQ(row(ACTION_NEXT_TRACK), (std::vector<int>{KEY_ENTER, KEY_ENTER_PAD}));
    EXPECT_EQ(row(ACTION_PAUSE), std::vector<int>{KEY_PAUSE});
    EXPECT_EQ(row(ACTION_PAD_1), std::vector<int>{KEY_1});
    EXPECT_TRUE(row(ACTION_HELP).empty());
    int assigned = 0;
    for (auto &r : key_map)
        for (int c : r) assigned += c != 0;
    EXPECT_EQ(assigned, 5);
}

// Without a [keyboard] section no key is bound.
TEST_F(KeyMap, MissingSectionBindsNothing) {
    use_settings("[options]\nyield_cpu = yes\n");
    keys_read_config();
    for (auto &r : key_map)
        for (int c : r) EXPECT_EQ(c, 0);
}

// The fatal cases end the program with -1 and their message on standard output (sent to
// the error stream here, where the death test reads it).
TEST_F(KeyMap, FatalEntries) {
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            use_settings("[keyboard]\nESC = QUIT%s\n");
            keys_read_config();
        },
        ::testing::ExitedWithCode(255), "_keys_translate\\(\\): Unrecognized action 'QUIT%s'");

    std::string eleven = "[keyboard]\n";
    for (const char *k : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"})
        eleven += std::string(k) + " = PAUSE\n";
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            use_settings(eleven);
            keys_read_config();
        },
        ::testing::ExitedWithCode(255),
        "FATAL ERROR: You have tried to assign more than 10 keys to a particular action!");

    // Ten keys for one action are fine.
    std::string ten = "[keyboard]\n";
    for (const char *k : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) ten += std::string(k) + " = PAUSE\n";
    use_settings(ten);
    keys_read_config();
    EXPECT_EQ(row(ACTION_PAUSE).size(), 10u);
}

// A value longer than the reader's buffer is cut, and so names no action.
TEST_F(KeyMap, OverlongValueIsFatalNotOverrun) {
    std::string value(4000, 'Q');
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            use_settings("[keyboard]\nESC = " + value + "\n");
            keys_read_config();
        },
        ::testing::ExitedWithCode(255), "Unrecognized action 'Q{255}'");
}
