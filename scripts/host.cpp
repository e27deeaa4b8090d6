// The script host shared by both drivers: the common symbols, loading, calls by name, the
// release and the banner.
#include "scripts/host.h"

#include "core/fatal.h"
#include "core/state.h"
#include "platform/console/console.h"
#include "platform/system/dosfs.h"
#include "platform/scripting/ports.h"
#include "platform/scripting/scriptrt.h"
#include "platform/scripting/serial.h"
#include "platform/console/textsafe.h"
#include "scripts/scripts.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

using namespace scriptengine;

namespace {

// The C library's text functions, as the scripts call them (a length as an int).
int host_strcmp(const char *a, const char *b) { return std::strcmp(a, b); }
int host_strlen(const char *s) { return static_cast<int>(std::strlen(s)); }

// The scripts' gotoxy: to column x of row y as wherey counts rows, by steps from the row the
// cursor is on (a terminal scrolls, so its rows are known only from where the cursor is), and
// nothing where the terminal cannot move the cursor (console::move_cursor); out at once, as
// the scripts' printf is.
void host_gotoxy(int x, int y) {
    console::move_cursor(x, y);
    std::fflush(stdout);
}

// The 15 symbols every driver script may import, in their order.
const script_symbol common_symbols[] = {
    {"printf", reinterpret_cast<const void *>(&scriptrt::script_printf)},
    {"sprintf", reinterpret_cast<const void *>(&scriptrt::script_sprintf)},
    {"strcmp", reinterpret_cast<const void *>(&host_strcmp)},
    {"strlen", reinterpret_cast<const void *>(&host_strlen)},
    {"gotoxy", reinterpret_cast<const void *>(&host_gotoxy)},
    {"wherey", reinterpret_cast<const void *>(&console::wherey)},
    {"inportb", reinterpret_cast<const void *>(&ports::inportb)},
    {"outportb", reinterpret_cast<const void *>(&ports::outportb)},
    {"delay", reinterpret_cast<const void *>(&script_delay)},
    {"bioscom", reinterpret_cast<const void *>(&serial::bioscom)},
    {"vorn_developer", &vorn_developer},
    {"vorn_shared_int", &vorn_shared_int},
    {"vorn_shared_char", vorn_shared_char},
    {"vorn_shared_long", &vorn_shared_long},
    {"vorn_shared_float", &vorn_shared_float},
};

// The devices of the COM ports: [serial] com1 .. com4 name a device file each.
void read_serial_settings() {
    for (int port = 0; port < 4; ++port) {
        char key[8];
        std::snprintf(key, sizeof key, "com%d", port + 1);
        const char *device = get_config_string("[serial]", key, "");
        serial::configure(port, device && *device ? dosfs::resolve(device).c_str() : nullptr);
    }
}

// The engine's error text, line by line in its safe form (it quotes the script's file name
// and pieces of its text), each line ended by a newline.
std::string error_lines() {
    const std::string text = scLast_Error_Text();
    std::string lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        lines += textsafe::printable(line.c_str()) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Why the script file `file` (named `named` by the user) cannot be compiled when the reason
// is that it is not there: "x.c: No such file or directory" and a newline. The engine leaves
// its error text alone for a missing file, which would print an empty line or an earlier
// script's error; empty when the file is there (the engine's text then says what is wrong).
std::string missing_file_line(const char *named, const std::string &file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) return "";
    const int error = errno;
    return textsafe::printable(named) + ": " + std::strerror(error) + "\n";
}

// A driver text of 256 bytes, printed up to its terminator or its end.
int text_length(const char *text) { return static_cast<int>(strnlen(text, 256)); }

}  // namespace

// Once for the program, by whichever driver starts first.
void vorn_export_common_symbols() {
    if (!common_symbols_pending) return;
    common_symbols_pending = 0;
    scInitialize();
    script_register(common_symbols, static_cast<int>(sizeof common_symbols / sizeof common_symbols[0]));
    ports::set_trace(&vorn_developer);
    scriptrt::set_printed_hook(console::note_written);  // wherey counts the script's lines
    read_serial_settings();
}

// Registers a table in its order (a name registered again replaces the earlier entry).
void script_register(const script_symbol *table, int count) {
    for (int i = 0; i < count; ++i) scRegister_Symbol(table[i].name, table[i].address);
}

// DOS path rules first; a relative name that is not there is looked for beside vorn.ini.
std::string script_file(const char *path) {
    std::string resolved = dosfs::resolve(path);
    if (resolved.empty() || resolved[0] == '/' || dosfs::exists(resolved.c_str())) return resolved;
    char beside[1024];
    replace_filename(beside, vorn_ini_file, path, sizeof beside);
    std::string there = dosfs::resolve(beside);
    return dosfs::exists(there.c_str()) ? there : resolved;
}

// Compile, then instance; either failure prints its two lines and ends the program.
void script_load(const char *label, const char *path, scScript &image, scInstance &instance) {
    const std::string file = script_file(path);
    const std::string shown = textsafe::printable(path);
    scScript compiled = scCompile_File(file.c_str());
    if (!compiled) {
        std::string reason = missing_file_line(path, file);
        if (reason.empty()) reason = error_lines();
        vorn_fatal("Failed to load %s driver: %s\n%s", label, shown.c_str(), reason.c_str());
    }
    scInstance created = scCreate_Instance(compiled, nullptr);
    if (!created) vorn_fatal("Failed to instance %s driver: %s\n%s", label, shown.c_str(), error_lines().c_str());
    image = compiled;
    instance = created;
}

// Looks the function up and calls it; only a crash is the host's business.
void script_call(const char *label, scInstance instance, const char *name) {
    if (scCall_Instance(instance, scGet_Symbol(instance, name)) != SC_CALL_CRASHED) return;
    vorn_fatal("\n%s driver crashed\n%s", label, error_lines().c_str());
}

// Instance first, then the image, as the engine requires.
void script_release(scScript &image, scInstance &instance) {
    scFree_Instance(instance);
    scFree_Script(image);
    instance = nullptr;
    image = nullptr;
}

void script_banner(const char *title, const char *name, float version, const char *author,
                   const char *email, const char *description) {
    static const char rule[] = "======================================================================";
    std::printf("%s\n", rule);
    std::printf("%s", title);
    std::printf("%s\n", rule);
    std::printf("Driver name        : %.*s\n", text_length(name), name);
    std::printf("Driver version     : %.2f\n", static_cast<double>(version));
    std::printf("Author name        : %.*s\n", text_length(author), author);
    std::printf("Author email       : %.*s\n", text_length(email), email);
    std::printf("Driver description : %.*s\n", text_length(description), description);
    std::printf("\n\n");
}
