// The sound fragment the ALSA driver mixes and writes at a time ([sound] alsa_fragsize, in
// sample frames), held to the sizes that play: below the lower bound half a fragment is
// shorter than the background manager's shortest round (1 ms), above the upper one a key or
// a change of track is heard most of a second late and the last track loses its end to the
// device's buffer.
#pragma once

#include <string>

namespace fragsize {

constexpr int MIN_FRAMES = 256;
constexpr int MAX_FRAMES = 8192;

struct held {
    bool changed = false;  // the setting was outside the range (or no number) and is held
    std::string asked;     // the setting's text as it stands in the settings file
    int frames = 0;        // the size the driver will use, in sample frames
};

// Reads [sound] alsa_fragsize from the current settings and, when it lies outside
// MIN_FRAMES..MAX_FRAMES or is no number, makes the driver read the nearest bound instead
// (through Allegro's override settings, so that the settings file keeps the user's text).
// A missing key stays missing: the driver's own default applies. Call before install_sound.
held hold();
// Drops the held value again once the driver has read it (call after install_sound), so that
// the settings the player saves are the file's own: the settings file keeps the user's text.
void release();

}  // namespace fragsize
