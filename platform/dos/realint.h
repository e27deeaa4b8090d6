// Real-mode interrupt calls of the DOS runtime, emulated: the register block a protected-mode
// program fills for a real-mode interrupt, and a dispatcher that hands the call to the
// emulated real-mode handler of that vector (interrupt 2Fh: the emulated MSCDEX). Handlers
// work on the registers and on conventional memory (platform/dos/dosmem.h). Foreground use only.
#pragma once

#include <cstdint>

namespace realint {

// The real-mode registers of one call, 16 bits each. The caller clears the block and sets
// what the function needs; after the call it holds the registers as the handler left them.
// SS:SP of 0 lets the host supply a real-mode stack.
struct regs {
    uint16_t ax, bx, cx, dx;
    uint16_t si, di, bp;
    uint16_t flags;  // bit 0: carry
    uint16_t es, ds, fs, gs;
    uint16_t ip, cs, sp, ss;
};

// Low and high byte of a register.
inline unsigned lo(uint16_t r) { return r & 0xFFu; }
inline unsigned hi(uint16_t r) { return (r >> 8) & 0xFFu; }

// A real-mode handler: works on the registers in place; 0 when the call was made, -1 when the
// host could not make it (the registers are then not to be trusted).
using real_mode_handler = int (*)(regs &r);

// Makes real-mode interrupt `vector` (0..255) with the registers in `r`: 0 after the call, -1
// when the host could not make it. A vector with no handler returns at once, with the
// registers unchanged, as the BIOS's default handler does.
int int_call(int vector, regs *r);

// Puts `handler` (null: none) at `vector` and gives the one it replaces. Vector 2Fh starts
// with the emulated MSCDEX; tests put their own handlers in.
real_mode_handler set_real_mode_handler(int vector, real_mode_handler handler);

}  // namespace realint
