// The script engine of the driver scripts, over libtcc: scripts are C files compiled in
// memory at start-up and called by name.
//
// The language is C with three differences (scriptsource.h has the details):
//   - `import` before a declaration names a host symbol (`import int util_next_track(void);`,
//     `import char lcd_line[2][41];`); it means `extern`;
//   - `long` is 32 bits wide (`long long` is the 64-bit integer);
//   - there is no C library: only the symbols the host registered resolve, and a script that
//     uses anything else fails when its instance is created ("undefined symbol"). The
//     compiler's own headers (stdarg.h, stddef.h, stdbool.h, float.h) can be included, and the
//     compiler's support routines (the copies and fills it generates for structures and arrays,
//     64-bit conversions) are there.
//
// One symbol table serves the whole program: a name registered again replaces the earlier
// entry, and an instance binds what is registered when it is created.
//
// Every call runs under a fault guard (scriptguard.h): a script that faults does not take the
// program down; the call reports it and the error text names the script and the fault. And
// every call is watched (scriptwatch.h): one that never returns does not keep a signal's
// request from ending the program.
#pragma once

#include <cstddef>

namespace scriptengine {

struct scScript_;
struct scInstance_;
// A compiled script (an image): its translated text, ready to be instanced.
using scScript = scScript_ *;
// A running copy of a script: its own code and data in memory of its own.
using scInstance = scInstance_ *;

// A function of an instance found by name; `code` is null when there is none.
struct scEntry {
    void (*code)();
    const char *name;  // the name looked up (the caller's text, kept for the error text)
};

// What scCall_Instance did.
enum scCall_Result {
    SC_CALL_DONE = 0,     // the function ran to its end
    SC_CALL_SKIPPED = 1,  // nothing ran: no such function, or the instance is already running
    SC_CALL_CRASHED = -1  // the function faulted; the instance must not be called again
};

// Size of the error text, terminator included: up to 1024 characters.
constexpr std::size_t SC_ERROR_TEXT_SIZE = 1025;

// Prepares the engine; harmless when repeated.
void scInitialize();
// Makes `address` importable under `name`; a name registered again now means the new address.
void scRegister_Symbol(const char *name, const void *address);
// Compiles the script file `path`. The image, or null: a faulty script leaves the reason in
// the error text (with the file and line), a missing file leaves the error text as it was, and
// one that is there but cannot be read (a directory) leaves its reason.
scScript scCompile_File(const char *path);
// A ready instance of `image` whose imports are bound to the registered symbols and whose
// globals hold their initial values; null (bad image, unresolved import) with the reason in the
// error text. `reserved` is not used (null).
scInstance scCreate_Instance(scScript image, void *reserved);
// The function `name` of the instance; its `code` is null when the script has none.
scEntry scGet_Symbol(scInstance instance, const char *name);
// Runs the function with no arguments to its end. When the entry was not found, or the
// instance is already running (a call from inside that script's own delay), nothing runs and
// only the error text records it. A fault inside the script ends the call with
// SC_CALL_CRASHED and the error text naming the script, the function and the fault.
scCall_Result scCall_Instance(scInstance instance, scEntry entry);
// Ends the instance and releases its memory; the image stays. Null does nothing.
void scFree_Instance(scInstance instance);
// Releases an image (after its instances). Null does nothing.
void scFree_Script(scScript image);
// The reason for the last failure (empty until one happened), at most 1024 characters.
const char *scLast_Error_Text();

// Forgets every registered symbol and the error text (for tests).
void scReset();

}  // namespace scriptengine
