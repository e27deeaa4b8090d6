// Fuzz target of the terminal key decoder: the input is what a terminal sent. Decoding must
// take at least one byte of a complete input and never more than it holds, give only key
// codes inside Allegro's key array, and the queue that marks the keys must leave only marked
// or clear entries behind, whatever the timing (the input's first byte spaces the steps).
#include "platform/console/termkeys.h"
#include "tests/fuzz/fuzz_support.h"

#include <allegro.h>
#include <csignal>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = [] {
        std::signal(SIGINT, SIG_IGN);  // Ctrl+C raises SIGINT
        return true;
    }();
    (void)ready;
    const int n = static_cast<int>(size);
    for (bool final : {true, false}) {
        for (int pos = 0; pos < n;) {
            termkeys::token t;
            const int used = termkeys::decode(data + pos, n - pos, final, t);
            fuzz::expect(used >= 0 && used <= n - pos && (used > 0 || !final));
            const int code = termkeys::key_of(t);
            fuzz::expect(code >= 0 && code < KEY_MAX);
            if (used == 0) break;
            pos += used;
        }
    }

    const long long spacing = size > 0 ? data[0] % 64 : 0;
    long long now = 1000;
    for (int pos = 0; pos < n; pos += 7, now += spacing) {
        termkeys::feed(data + pos, n - pos < 7 ? n - pos : 7, now);
        termkeys::step(now);
    }
    for (int i = 0; i < 80; ++i, now += 20) termkeys::step(now);
    for (int code = 0; code < KEY_MAX; ++code) {
        fuzz::expect(key[code] == 0 || key[code] == static_cast<char>(-1));
        key[code] = 0;
    }
    termkeys::reset();
    return 0;
}
