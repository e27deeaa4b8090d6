// The PC speaker for the track-start beep: the console's tone ioctl where this process may
// use it, silence elsewhere.
#pragma once

namespace speaker {

// Starts a tone of `hz` Hz; 0 stops it.
void sound(int hz);

}  // namespace speaker
