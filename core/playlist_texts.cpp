// Texts kept one after the other in blocks of 64 KiB, each block malloc'd once and never
// moved.
#include "core/playlist_texts.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The size of a block; a text longer than that gets a block of its own size.
constexpr std::size_t block_size = 64 * 1024;

}  // namespace

// Copies the text behind the last one, starting a new block when it does not fit.
const char *vorn_text_store::keep(const char *text, std::size_t length) {
    const std::size_t need = length + 1;
    if (blocks_.empty() || room_ - used_ < need) {
        const std::size_t size = need > block_size ? need : block_size;
        char *block = static_cast<char *>(std::malloc(size));
        if (!block) return nullptr;
        try {
            blocks_.push_back(block);
        } catch (const std::bad_alloc &) {
            std::free(block);
            return nullptr;
        }
        used_ = 0;
        room_ = size;
        held_ += size;
    }
    char *at = blocks_.back() + used_;
    std::memcpy(at, text, length);
    at[length] = '\0';
    used_ += need;
    return at;
}

// Frees the blocks.
void vorn_text_store::clear() {
    for (char *b : blocks_) std::free(b);
    blocks_.clear();
    blocks_.shrink_to_fit();
    used_ = room_ = held_ = 0;
}
