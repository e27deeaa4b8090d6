// The script engine over libtcc. An image is a script's translated text, checked by one
// compilation; each instance compiles it again into a compiler state of its own, binds the
// registered symbols and is relocated into pages the engine maps for it, so that every
// instance has its own code and data and releasing it gives all of them back.
#include "platform/scripting/scriptengine.h"

#include "platform/scripting/scriptguard.h"
#include "platform/scripting/scriptsource.h"
#include "platform/scripting/scriptwatch.h"

#include <libtcc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The compiler's own folder (its headers in include/ and its support library libtcc1.a),
// found by the build; the engine works without it, with fewer headers and routines.
#ifndef VORN_TCC_DIR
#define VORN_TCC_DIR "/usr/lib/x86_64-linux-gnu/tcc"
#endif

namespace scriptengine {

struct scScript_ {
    std::string path;    // the file as named, for the messages
    std::string source;  // the translated text, led by a #line naming the file
};

struct scInstance_ {
    TCCState *state = nullptr;  // kept for the lookups by name
    void *memory = nullptr;     // the pages holding the instance's code and data
    std::size_t size = 0;
    std::string path;
    bool running = false;
    bool crashed = false;
};

namespace {

std::map<std::string, const void *> symbols;
char error_text[SC_ERROR_TEXT_SIZE] = "";

// Keeps `text` as the error text, cut to the 1024 characters the text may hold.
void set_error(const std::string &text) {
    std::size_t n = text.size() < SC_ERROR_TEXT_SIZE - 1 ? text.size() : SC_ERROR_TEXT_SIZE - 1;
    std::memcpy(error_text, text.data(), n);
    error_text[n] = '\0';
}

// The compiler's messages of one compilation, one per line; its own prefix "tcc: " (on link
// errors, which have no line) is replaced by the script's file name.
struct messages {
    std::string path;
    std::string text;
};
// The compiler's message callback: appends one message to the compilation's text.
void collect(void *opaque, const char *msg) {
    auto *m = static_cast<messages *>(opaque);
    if (!m->text.empty()) m->text += '\n';
    if (std::strncmp(msg, "tcc: ", 5) == 0)
        m->text += m->path + ": " + (msg + 5);
    else
        m->text += msg;
}

// True when the file or folder can be read (the compiler's own folder may be missing).
bool file_exists(const std::string &path) { return ::access(path.c_str(), R_OK) == 0; }

// A compiler state for memory output with no C library, the compiler's own headers only, and
// `import` meaning `extern`.
TCCState *new_state(messages &m) {
    TCCState *s = tcc_new();
    if (!s) return nullptr;
    tcc_set_error_func(s, &m, collect);
    tcc_set_options(s, "-nostdlib -nostdinc");
    static const std::string include_dir = std::string(VORN_TCC_DIR) + "/include";
    if (file_exists(include_dir)) tcc_add_sysinclude_path(s, include_dir.c_str());
    tcc_define_symbol(s, "import", "extern");
    tcc_set_output_type(s, TCC_OUTPUT_MEMORY);
    return s;
}

// What a faulting script's support library calls when it gives up: a fault, which the guard
// brings back to the call.
[[noreturn]] void support_abort() { __builtin_trap(); }

// The routines the compiler's generated code calls (structure and array copies and fills).
struct support_symbol {
    const char *name;
    const void *address;
};
const support_symbol support_symbols[] = {
    {"memcpy", reinterpret_cast<const void *>(&::memcpy)},
    {"memmove", reinterpret_cast<const void *>(&::memmove)},
    {"memset", reinterpret_cast<const void *>(&::memset)},
    {"abort", reinterpret_cast<const void *>(&support_abort)},
};

// The name of a file as a C string literal, for the #line that makes the compiler's messages
// name the script's file.
std::string quoted(const std::string &path) {
    std::string q = "\"";
    for (char c : path) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// Runs an entry: the guard's callback.
void run_entry(void *context) { static_cast<scEntry *>(context)->code(); }

}  // namespace

// Nothing to prepare: libtcc needs no set-up before its first compiler state.
void scInitialize() {}

// One table for the program: a name registered again is overwritten in place.
void scRegister_Symbol(const char *name, const void *address) {
    if (name) symbols[name] = address;
}

// Reads the file (a missing one touches no error text; one that is there but cannot be read,
// such as a directory, says why), translates it, and compiles it once to find its faults; the
// image keeps the translated text for its instances.
scScript scCompile_File(const char *path) {
    if (!path) return nullptr;
    struct stat st {};
    if (::stat(path, &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) set_error(std::string(path) + ": " + std::strerror(errno));
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        set_error(std::string(path) + ": is a directory, not a script file");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        set_error(std::string(path) + ": " + std::strerror(errno));
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        set_error(std::string(path) + ": the file could not be read");
        return nullptr;
    }

    auto *image = new scScript_;
    image->path = path;
    image->source = "#line 1 " + quoted(path) + "\n" + scriptsource::translate(text.str());
    messages m{path, {}};
    TCCState *s = new_state(m);
    bool ok = s && tcc_compile_string(s, image->source.c_str()) >= 0;
    if (s) tcc_delete(s);
    if (!ok) {
        set_error(m.text.empty() ? image->path + ": the script could not be compiled" : m.text);
        delete image;
        return nullptr;
    }
    return image;
}

// Compiles the image again into a state of its own, adds the compiler's support routines
// and every registered symbol, and relocates it into pages mapped for this instance.
scInstance scCreate_Instance(scScript image, void *) {
    if (!image) {
        set_error("no compiled script to instance");
        return nullptr;
    }
    messages m{image->path, {}};
    TCCState *s = new_state(m);
    if (!s || tcc_compile_string(s, image->source.c_str()) < 0) {
        set_error(m.text.empty() ? image->path + ": the script could not be compiled" : m.text);
        if (s) tcc_delete(s);
        return nullptr;
    }
    static const std::string support_library = std::string(VORN_TCC_DIR) + "/libtcc1.a";
    if (file_exists(support_library)) tcc_add_file(s, support_library.c_str());
    for (const support_symbol &sym : support_symbols)
        if (!symbols.count(sym.name)) tcc_add_symbol(s, sym.name, sym.address);
    for (const auto &[name, address] : symbols) tcc_add_symbol(s, name.c_str(), address);
    // A name the script defines itself stays the script's own: the compiler says so ("defined
    // twice") and keeps the script's; that is no failure.
    m.text.clear();

    int size = tcc_relocate(s, nullptr);
    if (size < 0) {
        set_error(m.text.empty() ? image->path + ": the script could not be linked" : m.text);
        tcc_delete(s);
        return nullptr;
    }
    long page = ::sysconf(_SC_PAGESIZE);
    std::size_t bytes = (static_cast<std::size_t>(size) + page - 1) / page * page;
    void *memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED || tcc_relocate(s, memory) < 0) {
        set_error(m.text.empty() ? image->path + ": no memory for the script" : m.text);
        if (memory != MAP_FAILED) ::munmap(memory, bytes);
        tcc_delete(s);
        return nullptr;
    }
    auto *instance = new scInstance_;
    instance->state = s;
    instance->memory = memory;
    instance->size = bytes;
    instance->path = image->path;
    return instance;
}

// The compiler's lookup in the instance's own symbols.
scEntry scGet_Symbol(scInstance instance, const char *name) {
    scEntry e{nullptr, name};
    if (instance && name) e.code = reinterpret_cast<void (*)()>(tcc_get_symbol(instance->state, name));
    return e;
}

// Runs the entry under the fault guard unless it is missing, the instance is running already
// (a nested call) or has crashed before; each of those only records the reason.
scCall_Result scCall_Instance(scInstance instance, scEntry entry) {
    const char *name = entry.name ? entry.name : "(no name)";
    if (!instance) {
        set_error(std::string(name) + " was not called: there is no script instance");
        return SC_CALL_SKIPPED;
    }
    if (!entry.code) {
        set_error(instance->path + ": there is no function " + name);
        return SC_CALL_SKIPPED;
    }
    if (instance->running) {
        set_error(instance->path + ": " + name + " was not called: the script is running already");
        return SC_CALL_SKIPPED;
    }
    if (instance->crashed) {
        set_error(instance->path + ": " + name + " was not called: the script crashed before");
        return SC_CALL_SKIPPED;
    }
    instance->running = true;
    int sig;
    {
        scriptwatch::call watched(instance->path.c_str(), name);
        sig = scriptguard::run(run_entry, &entry);
    }
    instance->running = false;
    if (sig != 0) {
        instance->crashed = true;
        set_error(instance->path + ": the script crashed in " + name + ": " + scriptguard::describe(sig));
        return SC_CALL_CRASHED;
    }
    return SC_CALL_DONE;
}

// Releases the compiler state and the instance's pages.
void scFree_Instance(scInstance instance) {
    if (!instance) return;
    tcc_delete(instance->state);
    ::munmap(instance->memory, instance->size);
    delete instance;
}

// Releases an image.
void scFree_Script(scScript image) { delete image; }

// The text of the last failure.
const char *scLast_Error_Text() { return error_text; }

// Forgets the symbol table and the error text.
void scReset() {
    symbols.clear();
    error_text[0] = '\0';
}

}  // namespace scriptengine
