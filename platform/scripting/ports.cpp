// The port bus behind inportb and outportb, with its developer trace.
#include "platform/scripting/ports.h"

#include <cstdio>

namespace ports {
namespace {

// The null bus: no device answers; a read gives 0xFF, a write goes nowhere.
int null_read(int) { return 0xFF; }
void null_write(int, int) {}

const bus *current = &null_bus;
const int *trace = nullptr;

}  // namespace

const bus null_bus = {null_read, null_write};

// Chooses the bus the ports reach; null goes back to the null bus.
void set_bus(const bus *b) { current = b ? b : &null_bus; }

// Points the trace at the flag that switches it on.
void set_trace(const int *flag) { trace = flag; }

// Reads through the current bus; the trace shows the port and the byte.
int inportb(int port) {
    port &= 0xFFFF;
    int value = current->read(port) & 0xFF;
    if (trace && *trace) std::printf("Port read 0x%04X = 0x%02X\n", port, value);
    return value;
}

// Writes through the current bus; the trace shows the port and the byte.
void outportb(int port, int value) {
    port &= 0xFFFF;
    value &= 0xFF;
    if (trace && *trace) std::printf("Port write 0x%04X = 0x%02X\n", port, value);
    current->write(port, value);
}

}  // namespace ports
