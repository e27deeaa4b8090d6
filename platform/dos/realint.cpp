// The real-mode interrupt dispatcher: a table of emulated handlers by vector.
#include "platform/dos/realint.h"

#include "platform/dos/mscdex.h"

namespace realint {

namespace {

// The handler of each vector; the emulated MSCDEX answers the multiplex interrupt.
real_mode_handler &handler_of(int vector) {
    static real_mode_handler table[256] = {};
    static bool filled = false;
    if (!filled) {
        table[0x2F] = mscdex::int2f;
        filled = true;
    }
    return table[vector & 0xFF];
}

}  // namespace

// Hands the call to the vector's handler; without one the registers stay as they are.
int int_call(int vector, regs *r) {
    if (!r || vector < 0 || vector > 255) return -1;
    real_mode_handler h = handler_of(vector);
    return h ? h(*r) : 0;
}

// Replaces the handler of a vector and gives the old one.
real_mode_handler set_real_mode_handler(int vector, real_mode_handler handler) {
    real_mode_handler &slot = handler_of(vector);
    real_mode_handler old = slot;
    slot = handler;
    return old;
}

}  // namespace realint
