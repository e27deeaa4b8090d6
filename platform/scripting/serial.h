// The BIOS serial-port service (bioscom) for driver scripts, over the serial devices of
// Linux. Ports 0 to 3 stand for COM1 to COM4. A port answers only when a device file has been
// named for it (configure); every other port, and a named device that cannot be opened,
// answers every command with the time-out status (0x8000, and the data byte for a send). An
// open device is one of the loops' wait sources (wake::add_fd): a byte that arrives starts
// the next pass at once, so a script that polls the port reads it without delay.
//
// The commands and what they return (the status word: line status in the high byte, modem
// status or the data byte in the low byte):
//   0 (COM_INIT)    sets the line from the data byte: bits 7-5 the speed (110, 150, 300, 600,
//                   1200, 2400, 4800, 9600 bit/s), bits 4-3 the parity (01 odd, 11 even,
//                   otherwise none), bit 2 the stop bits (0: one, 1: two), bits 1-0 the word
//                   length (5 to 8 bits); returns line and modem status.
//   1 (COM_SEND)    sends the data byte; line status, bit 15 set when it could not be sent
//                   within 20 ms; the byte in the low byte.
//   2 (COM_RECEIVE) the next byte received in the low byte, or bit 15 set when none waits
//                   (it never waits: the player keeps playing while a script polls a port).
//   3 (COM_STATUS)  line status (bit 8: data waiting; bits 13 and 14: ready to send) and modem
//                   status (bit 4 CTS, 5 DSR, 6 ring, 7 carrier; a device without modem lines,
//                   such as a pseudo-terminal, reads CTS, DSR and carrier on).
#pragma once

namespace serial {

// The status bit of a command that timed out (no device, nothing to receive, send failed).
constexpr int TIMEOUT = 0x8000;

// Names the device file of port `port` (0..3); null or empty: the port has no device. An
// open device of that port is closed; the new one is opened at its first command.
void configure(int port, const char *device);
// Runs one command `cmd` (0..3) with data byte `abyte` on port `port`; the status word.
int bioscom(int cmd, int abyte, int port);
// Closes every open device and forgets the named ones (for tests).
void reset();

}  // namespace serial
