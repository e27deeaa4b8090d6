// Holding [sound] alsa_fragsize to the sizes that play.
#include "platform/sound/fragsize.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fragsize {

// The value is read as Allegro's ALSA driver reads it (a number from the start of the text;
// no number reads as 0, which is held to the lower bound).
held hold() {
    held h;
    const char *text = get_config_string("sound", "alsa_fragsize", nullptr);
    if (!text) return h;
    h.asked = text;
    char *end = nullptr;
    const long asked = std::strtol(text, &end, 0);
    const long frames = asked < MIN_FRAMES ? MIN_FRAMES : asked > MAX_FRAMES ? MAX_FRAMES : asked;
    h.frames = static_cast<int>(frames);
    if (frames == asked && end != text) return h;
    h.changed = true;
    char data[64];
    std::snprintf(data, sizeof data, "[sound]\nalsa_fragsize = %d\n", h.frames);
    override_config_data(data, static_cast<int>(std::strlen(data)));
    return h;
}

// An empty override holds nothing: every setting reads from the settings file again.
void release() { override_config_data(nullptr, 0); }

}  // namespace fragsize
