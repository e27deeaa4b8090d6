// The driver's IOCTL queries and settings: device status, the status query, the head, the
// paused bit, the channel volumes, and the tray.
#include "cd/mscdex.h"

#include <cstdint>

namespace {

// A 32-bit little-endian value from b[at].
long get32(const unsigned char *b, int at) {
    return static_cast<long>(static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                                  static_cast<uint32_t>(b[at + 3]) << 24));
}

}  // namespace

// The device parameter dword (0 when the call failed: the block keeps the zeros sent).
int mscdex_device_status() {
    unsigned char b[5] = {6, 0, 0, 0, 0};
    mscdex_ioctl(0, b, sizeof b);
    return static_cast<int>(get32(b, 1));
}

// The status word of an audio disk information request (an earlier one's when the call failed).
int mscdex_query_status() {
    unsigned char b[7] = {10, 0, 0, 0, 0, 0, 0};
    mscdex_ioctl(0, b, sizeof b);
    return cd_request_status;
}

// The head location in HSG sectors.
int mscdex_head_location() {
    unsigned char b[6] = {1, 0, 0, 0, 0, 0};
    mscdex_ioctl(0, b, sizeof b);
    return static_cast<int>(get32(b, 2));
}

// The paused bit of the audio status.
int mscdex_is_paused() {
    unsigned char b[5] = {15, 0, 0, 0, 0};
    mscdex_ioctl(0, b, sizeof b);
    return (b[1] & 1) ? 1 : 0;
}

// Input channel and volume for output channels 0 to 3: 0 and 1 carry the two volumes, 2 and 3
// are silent.
void mscdex_set_volume(int left, int right) {
    auto clamp = [](int v) { return static_cast<unsigned char>(v > 255 ? 255 : v < 0 ? 0 : v); };
    unsigned char b[9] = {3, 0, clamp(left), 1, clamp(right), 2, 0, 3, 0};
    mscdex_ioctl(1, b, sizeof b);
}

// The volumes of output channels 0 and 1 from the audio channel information.
void mscdex_get_volume(int *left, int *right) {
    unsigned char b[9] = {4, 0, 0, 0, 0, 0, 0, 0, 0};
    mscdex_ioctl(0, b, sizeof b);
    if (left) *left = b[2];
    if (right) *right = b[4];
}

// Opens the tray.
void mscdex_eject() {
    unsigned char b[1] = {0};
    mscdex_ioctl(1, b, sizeof b);
}

// Closes the tray.
void mscdex_close_tray() {
    unsigned char b[1] = {5};
    mscdex_ioctl(1, b, sizeof b);
}
