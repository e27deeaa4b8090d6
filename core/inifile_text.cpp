// Settings text edited line by line: the lines are parsed as the library parses them, and
// only the line of a setting that changed is touched.
#include "core/inifile_text.h"

#include <cstddef>
#include <map>
#include <utility>

namespace {

// A blank inside a line, as the library's reader skips it.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// Folds an ASCII capital to lower case.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// True when the two names are equal without regard to ASCII letter case.
bool same_name(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// One line of the text, by offsets into it.
struct line {
    std::size_t start = 0;        // first byte (after a byte-order mark on the first line)
    std::size_t end = 0;          // one past the last byte before the line end
    std::size_t next = 0;         // first byte of the next line (end + the line end's length)
    bool key = false;             // the line holds a key
    bool header = false;          // the line opens a section
    std::string name;             // the key, or the section with its brackets
    std::string section;          // the section the line is in ("" before the first)
    std::size_t name_end = 0;     // one past the name
    std::size_t equals = 0;       // the '=' after the name, or npos
    std::size_t value_start = 0;  // the value, without the blanks around it
    std::size_t value_end = 0;
};

// Reads one line's name and value from [l.start, l.end).
void parse_content(const std::string &text, line &l) {
    std::size_t p = l.start;
    while (p < l.end && blank(text[p])) ++p;
    if (p == l.end || text[p] == '#') return;
    const std::size_t name_start = p;
    while (p < l.end && !blank(text[p]) && text[p] != '=') ++p;
    if (p == name_start) return;
    l.name = text.substr(name_start, p - name_start);
    l.name_end = p;
    if (l.name.size() >= 2 && l.name.front() == '[' && l.name.back() == ']') {
        l.header = true;
        return;
    }
    l.key = true;
    while (p < l.end && blank(text[p])) ++p;
    l.equals = std::string::npos;
    if (p < l.end && text[p] == '=') {
        l.equals = p++;
        while (p < l.end && blank(text[p])) ++p;
    }
    std::size_t e = l.end;
    while (e > p && blank(text[e - 1])) --e;
    l.value_start = p;
    l.value_end = e;
}

// Every line of the text, each with the section it is in.
std::vector<line> parse(const std::string &text) {
    std::vector<line> lines;
    std::size_t p = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string section;
    while (p < text.size()) {
        line l;
        l.start = p;
        while (p < text.size() && text[p] != '\n' && text[p] != '\r') ++p;
        l.end = p;
        if (p < text.size()) p += (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
        l.next = p;
        parse_content(text, l);
        if (l.header) section = l.name;
        l.section = section;
        lines.push_back(std::move(l));
    }
    return lines;
}

// The text's first line end, LF when it has none.
std::string line_end_of(const std::string &text) {
    const std::size_t p = text.find_first_of("\r\n");
    if (p == std::string::npos) return "\n";
    if (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') return "\r\n";
    return text.substr(p, 1);
}

// The index of the first line holding `key` in `section`, or -1.
int find_key(const std::vector<line> &lines, const std::string &section, const std::string &key) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].key && same_name(lines[i].section, section) && same_name(lines[i].name, key))
            return static_cast<int>(i);
    return -1;
}

// Puts `content` as a line of its own after line `l`: with that line's end behind it, or,
// after a last line that has no line end, with the text's line end in front of it.
void insert_after(std::string &text, const line &l, const std::string &content) {
    if (l.next > l.end)
        text.insert(l.next, content + text.substr(l.end, l.next - l.end));
    else
        text.insert(l.end, line_end_of(text) + content);
}

// Adds a key that is not in the text: after the last key of the section's first run of
// lines (after its header when it has no key), else as the first line of a text whose keys
// before any section gain one, else in a new section at the end.
void add_key(std::string &text, const std::vector<line> &lines, const std::string &section,
             const std::string &content) {
    int after = -1;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const line &l = lines[i];
        if (!same_name(l.section, section)) {
            if (found) break;
            continue;
        }
        if (l.header || l.key) after = static_cast<int>(i);
        found = true;
    }
    const std::string eol = line_end_of(text);
    if (after >= 0) {
        insert_after(text, lines[static_cast<std::size_t>(after)], content);
    } else if (section.empty()) {
        text.insert(lines.empty() ? text.size() : lines.front().start, content + eol);
    } else {
        const bool ends_line = !text.empty() && (text.back() == '\n' || text.back() == '\r');
        if (!text.empty() && !ends_line) text += eol;
        const bool ends_blank = !lines.empty() && lines.back().start == lines.back().end;
        if (!text.empty() && !ends_blank) text += eol;
        text += section + eol + content + eol;
    }
}

}  // namespace

// Replaces the value of the key's line, or adds the key.
void _vorn_ini_set(std::string &text, const std::string &section, const std::string &key,
                   const std::string &value) {
    const std::vector<line> lines = parse(text);
    const int i = find_key(lines, section, key);
    if (i < 0) {
        add_key(text, lines, section, key + " = " + value);
        return;
    }
    const line &l = lines[static_cast<std::size_t>(i)];
    if (l.value_end > l.value_start)
        text.replace(l.value_start, l.value_end - l.value_start, value);
    else if (l.equals != std::string::npos)
        text.replace(l.equals + 1, l.end - l.equals - 1, " " + value);
    else
        text.replace(l.name_end, l.end - l.name_end, " = " + value);
}

// Erases the key's line and its line end.
void _vorn_ini_remove(std::string &text, const std::string &section, const std::string &key) {
    const std::vector<line> lines = parse(text);
    const int i = find_key(lines, section, key);
    if (i < 0) return;
    const line &l = lines[static_cast<std::size_t>(i)];
    text.erase(l.start, l.next - l.start);
}

// Compares the two lists by section and key and makes each difference in the text.
std::string _vorn_ini_apply(const std::string &text, const std::vector<vorn_setting> &before,
                            const std::vector<vorn_setting> &after) {
    std::map<std::pair<std::string, std::string>, const std::string *> old_values, new_values;
    for (const vorn_setting &s : before) old_values.emplace(std::make_pair(s.section, s.key), &s.value);
    for (const vorn_setting &s : after) new_values.emplace(std::make_pair(s.section, s.key), &s.value);
    std::string out = text;
    for (const vorn_setting &s : after) {
        auto it = old_values.find({s.section, s.key});
        if (it == old_values.end() || *it->second != s.value) _vorn_ini_set(out, s.section, s.key, s.value);
    }
    for (const vorn_setting &s : before)
        if (!new_values.count({s.section, s.key})) _vorn_ini_remove(out, s.section, s.key);
    return out;
}
