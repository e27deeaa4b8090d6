// Frame pacing: the picture moves by a fixed step per frame, so frames are held to the
// 70 Hz refresh of the 320x200 mode the visualisation was made for.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include "platform/system/wake.h"

#include <chrono>
#include <thread>

namespace {

using pacing_clock = std::chrono::steady_clock;
// One frame at 70 Hz.
constexpr auto frame_period = std::chrono::duration_cast<pacing_clock::duration>(
    std::chrono::duration<double>(1.0 / 70.0));

// When the next frame may end; the epoch until the first paced frame.
pacing_clock::time_point next_frame_end{};

}  // namespace

// Sleeps until one period after the previous frame's end. A frame that is more than a
// period late (the first frame, after a pause, or on a slow machine) is not made up for:
// the count starts again from now. The pass that showed a paced frame has waited its time:
// its yield does not wait again.
void _vorn_gfx_pace_frame() {
    if (!vorn_gfx_pacing) return;
    wake::skip_next();
    auto now = pacing_clock::now();
    if (next_frame_end == pacing_clock::time_point{} || now > next_frame_end + frame_period) {
        next_frame_end = now + frame_period;
        return;
    }
    if (now < next_frame_end) std::this_thread::sleep_until(next_frame_end);
    next_frame_end += frame_period;
}
