// The emulated conventional memory: one mebibyte of bytes and a first-fit paragraph allocator
// over the DOS area, whose first block is the runtime's transfer buffer.
#include "platform/dos/dosmem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dosmem {

// The transfer buffer starts as the first block of the DOS area.
go32_info _go32_info_block = {static_cast<unsigned long>(dos_first_segment) * 16, default_transfer_buffer_bytes};

namespace {

unsigned char memory[conventional_bytes];

// One allocated block.
struct block {
    int segment;
    int paragraphs;
    int selector;
};

std::vector<block> blocks;   // sorted by segment
bool started = false;
int next_selector = 0x0100;  // selectors are handed out in steps of 8, as descriptors are

// The selector of the transfer buffer's block; it cannot be freed.
constexpr int transfer_selector = 0x00F8;

// Paragraphs needed for `bytes` bytes, at least one.
int paragraphs_for(unsigned long bytes) {
    unsigned long p = (bytes + 15) / 16;
    return static_cast<int>(std::clamp<unsigned long>(p, 1, dos_end_segment - dos_first_segment));
}

// Sets the memory up with the default transfer buffer on first use.
void ensure_started() {
    if (!started) dos_memory_reset(_go32_info_block.size_of_transfer_buffer);
}

// A selector no live block has.
int fresh_selector() {
    for (;;) {
        next_selector += 8;
        if (next_selector > 0xFFF8) next_selector = 0x0100;
        bool used = next_selector == transfer_selector;
        for (const block &b : blocks) used = used || b.selector == next_selector;
        if (!used) return next_selector;
    }
}

}  // namespace

// Everything cleared, one block for the transfer buffer.
void dos_memory_reset(unsigned long bytes) {
    std::memset(memory, 0, sizeof memory);
    blocks.clear();
    started = true;
    const int paragraphs = paragraphs_for(bytes);
    blocks.push_back({dos_first_segment, paragraphs, transfer_selector});
    _go32_info_block.linear_address_of_transfer_buffer = static_cast<unsigned long>(dos_first_segment) * 16;
    _go32_info_block.size_of_transfer_buffer = bytes;
}

// The transfer buffer's linear address (the memory is set up on first use).
unsigned long transfer_buffer() {
    ensure_started();
    return _go32_info_block.linear_address_of_transfer_buffer;
}

// First fit: the lowest gap between blocks (or after the last) that holds the request.
int allocate_dos_memory(int paragraphs, int *selector) {
    ensure_started();
    int largest = 0;
    int at = dos_first_segment;
    for (size_t i = 0; i <= blocks.size(); ++i) {
        const int gap = (i < blocks.size() ? blocks[i].segment : dos_end_segment) - at;
        if (paragraphs >= 1 && gap >= paragraphs) {
            const int sel = fresh_selector();
            blocks.insert(blocks.begin() + static_cast<long>(i), block{at, paragraphs, sel});
            if (selector) *selector = sel;
            return at;
        }
        largest = std::max(largest, gap);
        if (i < blocks.size()) at = blocks[i].segment + blocks[i].paragraphs;
    }
    if (selector) *selector = largest;
    return -1;
}

// Gives the block with that selector back; the transfer buffer stays.
int free_dos_memory(int selector) {
    ensure_started();
    if (selector == transfer_selector) return -1;
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const block &b) { return b.selector == selector; });
    if (it == blocks.end()) return -1;
    blocks.erase(it);
    return 0;
}

// Copies into conventional memory, clipped at 1 MiB.
void dosmemput(const void *source, size_t length, unsigned long address) {
    ensure_started();
    if (address >= conventional_bytes || length == 0) return;
    const size_t n = std::min<size_t>(length, conventional_bytes - address);
    std::memcpy(memory + address, source, n);
}

// Copies out of conventional memory; what lies beyond 1 MiB reads as 0.
void dosmemget(unsigned long address, size_t length, void *dest) {
    ensure_started();
    unsigned char *out = static_cast<unsigned char *>(dest);
    size_t n = 0;
    if (address < conventional_bytes) {
        n = std::min<size_t>(length, conventional_bytes - address);
        std::memcpy(out, memory + address, n);
    }
    if (n < length) std::memset(out + n, 0, length - n);
}

// One byte of conventional memory.
unsigned char peekb(unsigned long address) {
    unsigned char b = 0;
    dosmemget(address, 1, &b);
    return b;
}

// Stores one byte.
void pokeb(unsigned long address, unsigned char value) { dosmemput(&value, 1, address); }

// A little-endian word.
unsigned peekw(unsigned long address) { return peekb(address) | static_cast<unsigned>(peekb(address + 1)) << 8; }

// A little-endian double word.
unsigned long peekl(unsigned long address) {
    return peekw(address) | static_cast<unsigned long>(peekw(address + 2)) << 16;
}

// Stores a little-endian word.
void pokew(unsigned long address, unsigned value) {
    pokeb(address, static_cast<unsigned char>(value & 0xFF));
    pokeb(address + 1, static_cast<unsigned char>((value >> 8) & 0xFF));
}

// Stores a little-endian double word.
void pokel(unsigned long address, unsigned long value) {
    pokew(address, static_cast<unsigned>(value & 0xFFFF));
    pokew(address + 2, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

}  // namespace dosmem
