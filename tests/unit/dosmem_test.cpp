// The emulated conventional memory: first-fit paragraph blocks that go back for reuse, the
// runtime's transfer buffer that cannot be freed, and copies clipped at 1 MiB.
#include "platform/dos/dosmem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class DosMemory : public ::testing::Test {
protected:
    void SetUp() override { dosmem::dos_memory_reset(); }
    void TearDown() override { dosmem::dos_memory_reset(); }
};

// Blocks follow the transfer buffer; a freed block's gap is the first to be used again; each
// live block has its own selector; a failed request reports the largest block left.
TEST_F(DosMemory, ParagraphBlocks) {
    const int tb_paragraphs = static_cast<int>(dosmem::default_transfer_buffer_bytes / 16);
    EXPECT_EQ(dosmem::transfer_buffer(), static_cast<unsigned long>(dosmem::dos_first_segment) * 16);
    int a = 0, b = 0, c = 0;
    const int seg_a = dosmem::allocate_dos_memory(16, &a);
    const int seg_b = dosmem::allocate_dos_memory(32, &b);
    EXPECT_EQ(seg_a, dosmem::dos_first_segment + tb_paragraphs);
    EXPECT_EQ(seg_b, seg_a + 16);
    EXPECT_NE(a, b);
    EXPECT_EQ(dosmem::free_dos_memory(a), 0);
    EXPECT_EQ(dosmem::free_dos_memory(a), -1);
    EXPECT_EQ(dosmem::allocate_dos_memory(8, &c), seg_a);
    EXPECT_NE(c, b);

    int largest = 0;
    EXPECT_EQ(dosmem::allocate_dos_memory(0xA000, &largest), -1);
    EXPECT_EQ(largest, dosmem::dos_end_segment - (seg_b + 32));
    EXPECT_EQ(dosmem::allocate_dos_memory(0, &largest), -1);
    // The transfer buffer belongs to the runtime.
    EXPECT_EQ(dosmem::free_dos_memory(0x00F8), -1);
}

// Copies reach conventional memory at their linear address; what would lie beyond 1 MiB is
// dropped on the way in and reads as 0 on the way out.
TEST_F(DosMemory, CopiesStopAtOneMebibyte) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4};
    dosmem::dosmemput(bytes.data(), bytes.size(), 0x12345);
    EXPECT_EQ(dosmem::peekl(0x12345), 0x04030201ul);
    dosmem::dosmemput(bytes.data(), bytes.size(), dosmem::conventional_bytes - 2);
    std::vector<uint8_t> back(4, 0xEE);
    dosmem::dosmemget(dosmem::conventional_bytes - 2, back.size(), back.data());
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 0, 0}));
    dosmem::dosmemget(dosmem::conventional_bytes + 10, back.size(), back.data());
    EXPECT_EQ(back, (std::vector<uint8_t>{0, 0, 0, 0}));
    dosmem::pokew(0x500, 0xBEEF);
    EXPECT_EQ(dosmem::peekb(0x500), 0xEF);
    EXPECT_EQ(dosmem::peekw(0x500), 0xBEEFu);
}

}  // namespace
