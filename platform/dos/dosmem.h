// Conventional memory of the DOS runtime, emulated: the first mebibyte of a real-mode PC's
// address space as one byte array, with the services a protected-mode program uses on it:
// blocks of conventional memory allocated and freed in paragraphs (16 bytes), the transfer
// buffer the runtime keeps there for real-mode calls, and copies between the program's own
// memory and linear addresses below 1 MiB. Real-mode code (the emulated interrupt handlers)
// reads and writes the same array. Foreground use only.
#pragma once

#include <cstddef>

namespace dosmem {

// Bytes of real-mode address space: linear addresses run from 0 to 0xFFFFF.
constexpr unsigned long conventional_bytes = 0x100000;
// Paragraphs that blocks may take: from segment 0x0100 (below it lie the interrupt table, the
// BIOS data and DOS) up to segment 0xA000, where video memory begins (640 KiB).
constexpr int dos_first_segment = 0x0100;
constexpr int dos_end_segment = 0xA000;
// Bytes of the transfer buffer the runtime sets up at start.
constexpr unsigned long default_transfer_buffer_bytes = 16384;

// What the runtime tells the program about itself: where the transfer buffer lies and how big
// it is.
struct go32_info {
    unsigned long linear_address_of_transfer_buffer;  // below 1 MiB, paragraph-aligned
    unsigned long size_of_transfer_buffer;             // bytes
};
extern go32_info _go32_info_block;

// Linear address of the transfer buffer (a conventional-memory buffer any real-mode call may
// use; its contents are the caller's until the next call).
unsigned long transfer_buffer();

// Allocates `paragraphs` paragraphs (1..0xFFFF) of conventional memory. Gives the block's
// real-mode segment and stores its selector (a handle, never -1) through `selector`; on
// failure gives -1 and stores the largest block that could be had, in paragraphs.
int allocate_dos_memory(int paragraphs, int *selector);
// Frees the block with that selector; 0, or -1 when no block (or the transfer buffer, which
// belongs to the runtime) has it.
int free_dos_memory(int selector);

// Copies `length` bytes from `source` to conventional memory at linear address `address`.
// Bytes that would land at or beyond 1 MiB are dropped.
void dosmemput(const void *source, size_t length, unsigned long address);
// Copies `length` bytes from conventional memory at `address` to `dest`. Bytes from at or
// beyond 1 MiB read as 0.
void dosmemget(unsigned long address, size_t length, void *dest);

// The byte at a linear address (for real-mode handlers; 0 beyond 1 MiB), and its store.
unsigned char peekb(unsigned long address);
void pokeb(unsigned long address, unsigned char value);
// Little-endian words and double words at a linear address, as real-mode code sees them.
unsigned peekw(unsigned long address);
unsigned long peekl(unsigned long address);
void pokew(unsigned long address, unsigned value);
void pokel(unsigned long address, unsigned long value);

// Clears conventional memory, frees every block and sets up a transfer buffer of `bytes`
// bytes (rounded up to whole paragraphs; at least one). The runtime starts so with the
// default size; tests call it to start from a known state or with another buffer.
void dos_memory_reset(unsigned long bytes = default_transfer_buffer_bytes);

}  // namespace dosmem
