// Setting the driver up and releasing it: the transfer buffer check, the MSCDEX installation
// and version checks, and the driver's block of conventional memory.
#include "cd/mscdex.h"

#include "platform/dos/dosmem.h"
#include "platform/dos/realint.h"

#include <cstdlib>

// Finds MSCDEX and the first CD-ROM drive and takes the 16-paragraph block. The results of
// the interrupt calls are not looked at: a failed call leaves BX at 0, which fails its check.
int mscdex_init() {
    if (dosmem::_go32_info_block.size_of_transfer_buffer <= 4095) return -1;

    realint::regs r{};
    r.ax = 0x1500;
    r.bx = 0;
    realint::int_call(0x2F, &r);
    if (r.bx == 0) return -1;
    cd_drive = r.cx;

    r = realint::regs{};
    r.ax = 0x150C;
    r.bx = 0;
    realint::int_call(0x2F, &r);
    if (r.bx == 0) return -1;

    int selector = -1;
    cd_dos_segment = dosmem::allocate_dos_memory(16, &selector);
    if (cd_dos_segment < 0) return -1;
    cd_dos_selector = selector;
    return 0;
}

// Frees the block and the table, each when held.
void mscdex_exit() {
    if (cd_dos_selector != -1) {
        dosmem::free_dos_memory(cd_dos_selector);
        cd_dos_selector = -1;
    }
    if (cd_track_table) {
        std::free(cd_track_table);
        cd_track_table = nullptr;
    }
}
