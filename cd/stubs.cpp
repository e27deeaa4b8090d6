// The audio-CD mode is not part of this build: these calls do nothing.
#include "cd/cd.h"
#include "core/state.h"

std::atomic<int> cd_seconds;

// The clock at 0.
void vorn_cd_reset() { cd_seconds = 0; }

namespace {
// The CD mode's state holds its program-start values before main runs.
[[maybe_unused]] const bool cd_at_start = (vorn_cd_reset(), true);
}  // namespace

void vorn_cd_play() {}
void vorn_cd_previous_track() {}
void vorn_cd_next_track() {}
void mscdex_set_volume(int, int) {}
void mscdex_pause() {}
void mscdex_resume() {}
