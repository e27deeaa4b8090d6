// The track loop (core/trackloop.cpp): each file opened through the current engine, its
// passes, its end and the choice of the next file.
#pragma once

// Builds the display name, the scroll texts and the tag of `current_filename`.
void vorn_prepare_track_name();
// The track loop; never returns.
[[noreturn]] void vorn_track_loop();
