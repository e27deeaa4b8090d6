// Translation of a driver script's text to the compiler's C: `long` made 32 bits wide (see
// scriptsource.h). A small scanner walks the text; every edit keeps its length, so lines and
// columns stay where the script writer put them.
#include "platform/scripting/scriptsource.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace scriptsource {
namespace {

// The words that may stand together in one list of declaration specifiers (and `import`,
// which the script engine defines as `extern`).
bool is_specifier(const std::string &w) {
    static const char *const words[] = {
        "void", "char", "short", "int", "long", "float", "double", "signed", "unsigned",
        "_Bool", "_Complex", "const", "volatile", "restrict", "static", "extern", "register",
        "auto", "inline", "typedef", "import", "__inline", "__inline__", "__restrict",
        "__restrict__", "__signed", "__signed__", "__volatile__", "__const", "__const__",
        "_Thread_local", "_Noreturn"};
    for (const char *s : words)
        if (w == s) return true;
    return false;
}

// The characters of names and numbers, independent of the locale.
bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// One list of declaration specifiers being read: where its `long`s stand in the output, and
// whether `int` or `double` is among its words.
struct specifier_run {
    std::vector<std::size_t> longs;
    bool has_int = false;
    bool has_double = false;

    // Ends the list: a single `long` (not `long double`) becomes `int`, or goes when the list
    // already has an `int`; `long long` stays 64 bits.
    void end(std::string &out) {
        if (longs.size() == 1 && !has_double) out.replace(longs[0], 4, has_int ? "    " : "int ");
        longs.clear();
        has_int = has_double = false;
    }
};

// Takes one `l` or `L` out of the suffix of the integer constant out[begin, end) (a `LL`
// suffix and floating constants stay), padding with a blank so the length stays.
void fix_constant(std::string &out, std::size_t begin, std::size_t end) {
    std::string s = out.substr(begin, end - begin);
    bool hex = s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (s.find('.') != std::string::npos) return;
    if (hex ? s.find_first_of("pP") != std::string::npos : s.find_first_of("eE") != std::string::npos)
        return;
    std::size_t k = s.size();
    while (k > 0 && std::strchr("uUlL", s[k - 1])) --k;
    std::string suffix = s.substr(k);
    int ells = 0;
    for (char c : suffix) ells += (c == 'l' || c == 'L');
    if (ells != 1) return;
    std::string kept;
    for (char c : suffix)
        if (c != 'l' && c != 'L') kept += c;
    kept += ' ';
    out.replace(begin + k, suffix.size(), kept);
}

}  // namespace

// Walks the text once: comments, quoted texts and #include lines are passed over, numbers get
// their suffix fixed, and each list of specifier words is judged when it ends.
std::string translate(const std::string &in) {
    std::string out = in;
    const std::size_t n = in.size();
    specifier_run run;
    bool line_start = true;       // only blanks since the last line break
    bool in_directive = false;    // inside a preprocessor line
    bool directive_name = false;  // the next word names the directive
    bool skip_line = false;       // an #include line: its rest stays as it is
    std::size_t i = 0;
    while (i < n) {
        char c = in[i];
        char next = i + 1 < n ? in[i + 1] : '\0';
        if (c == '\\' && (next == '\n' || (next == '\r' && i + 2 < n && in[i + 2] == '\n'))) {
            i += next == '\n' ? 2 : 3;  // a spliced line goes on
            continue;
        }
        if (c == '\n') {
            if (in_directive) run.end(out);
            in_directive = skip_line = directive_name = false;
            line_start = true;
            ++i;
            continue;
        }
        if (skip_line || c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '/' && next == '/') {
            while (i < n && in[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            std::size_t close = in.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
            continue;
        }
        if (line_start && c == '#') {
            run.end(out);
            in_directive = directive_name = true;
            line_start = false;
            ++i;
            continue;
        }
        line_start = false;
        if (c == '"' || c == '\'') {
            run.end(out);
            directive_name = false;
            ++i;
            while (i < n && in[i] != c && in[i] != '\n') i += (in[i] == '\\' && i + 1 < n) ? 2 : 1;
            if (i < n && in[i] == c) ++i;
            continue;
        }
        if (digit(c) || (c == '.' && digit(next))) {
            run.end(out);
            directive_name = false;
            std::size_t j = i + 1;
            while (j < n && (ident_char(in[j]) || in[j] == '.' ||
                             ((in[j] == '+' || in[j] == '-') && std::strchr("eEpP", in[j - 1]))))
                ++j;
            fix_constant(out, i, j);
            i = j;
            continue;
        }
        if (ident_start(c)) {
            std::size_t j = i + 1;
            while (j < n && ident_char(in[j])) ++j;
            std::string word = in.substr(i, j - i);
            if (directive_name) {
                directive_name = false;
                if (word == "include" || word == "include_next") skip_line = true;
            }
            if (is_specifier(word)) {
                if (word == "long") run.longs.push_back(i);
                if (word == "int") run.has_int = true;
                if (word == "double") run.has_double = true;
            } else {
                run.end(out);
            }
            i = j;
            continue;
        }
        run.end(out);
        directive_name = false;
        ++i;
    }
    run.end(out);
    return out;
}

}  // namespace scriptsource
