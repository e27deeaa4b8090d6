// The paths of a list's entries, each kept in its own length (and its terminator) in large
// blocks. A path stays where it was put until the store is emptied, so the entries may point
// at it while their own array grows.
#pragma once

#include <cstddef>
#include <vector>

class vorn_text_store {
public:
    vorn_text_store() = default;
    vorn_text_store(const vorn_text_store &) = delete;
    vorn_text_store &operator=(const vorn_text_store &) = delete;
    ~vorn_text_store() { clear(); }

    // A copy of the first `length` bytes of `text` with a terminator after them, in the
    // store; null when memory ran out (the store is then as it was).
    const char *keep(const char *text, std::size_t length);
    // Frees every block: the texts kept so far are gone.
    void clear();
    // Bytes the store holds in its blocks (used or not).
    std::size_t bytes() const { return held_; }

private:
    std::vector<char *> blocks_;  // the blocks, the one being filled last
    std::size_t used_ = 0;        // bytes used in the last block
    std::size_t room_ = 0;        // size of the last block
    std::size_t held_ = 0;        // bytes of all blocks
};
