// The PC's I/O ports as driver scripts reach them (inportb, outportb). A modern machine gives
// a user program no port access, so the ports are a bus the player chooses: by default the
// null bus, which touches no hardware (every read gives 0xFF, as an empty ISA bus did, and
// writes are dropped). Tests plug a recording bus in. With the trace flag set, every access
// is printed ("Port read 0x0378 = 0xFF", "Port write 0x0378 = 0x41").
#pragma once

namespace ports {

// One bus: how a byte is read from and written to a port (0..0xFFFF).
struct bus {
    int (*read)(int port);               // the byte read, 0..255
    void (*write)(int port, int value);  // value 0..255
};

// The bus that touches no hardware: reads give 0xFF, writes are dropped.
extern const bus null_bus;

// Makes `b` the bus the ports reach (null: the null bus again).
void set_bus(const bus *b);
// Points the trace at an int flag (the player's developer flag): each access is printed on
// standard output while the flag is non-zero. Null: no trace.
void set_trace(const int *flag);

// Reads one byte from port `port` (only its low 16 bits count): 0..255.
int inportb(int port);
// Writes the low byte of `value` to port `port` (only its low 16 bits count).
void outportb(int port, int value);

}  // namespace ports
