// Keeps ALSA's error messages for developer mode instead of letting them reach stderr.
#include "platform/system/alsaquiet.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace alsaquiet {
namespace {

std::mutex kept_lock;
std::vector<std::string> *kept = nullptr;  // never freed: ALSA may report until the very end

// ALSA's error hook: formats the message and keeps the first hundred.
void keep(const char *file, int line, const char *function, int err, const char *fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    char full[768];
    std::snprintf(full, sizeof full, "ALSA %s:%d (%s) %s%s%s", file ? file : "?", line,
                  function ? function : "?", text, err ? ": " : "", err ? snd_strerror(err) : "");
    std::lock_guard<std::mutex> guard(kept_lock);
    if (!kept) kept = new std::vector<std::string>;
    if (kept->size() < 100) kept->emplace_back(full);
}

}  // namespace

void install() { snd_lib_error_set_handler(keep); }

void print_kept() {
    std::lock_guard<std::mutex> guard(kept_lock);
    if (!kept) return;
    for (const auto &line : *kept) std::printf("%s\n", line.c_str());
}

}  // namespace alsaquiet
