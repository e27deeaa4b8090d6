// A check of a Nero NRG image's chunk list before libcdio reads it: libcdio trusts the sizes
// and offsets the file gives and crashes, or asks for impossible allocations, on a file that
// lies. The footer (NER5 with a 64-bit offset, or NERO with a 32-bit one) must point into the
// file, every chunk must end inside it, the list must end with END! within a megabyte, and the
// chunks that list tracks (DAOI, DAOX, CUES, CUEX, SINF, ETNF, ETN2) must list at most 99.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace cdsheet {

// Reads `n` bytes at byte `at` of the file into `out`; false when the file has fewer there.
using byte_reader = std::function<bool(uint64_t at, void *out, size_t n)>;

// What the file is to the NRG driver.
enum class nrg_verdict { not_nrg, sound, refused };

// Checks the file of `size` bytes that `read` reads. not_nrg when it has no NRG footer; sound
// when libcdio may read it; refused with `why` (words that follow "The disc image NAME ")
// when it must not.
nrg_verdict check_nrg(uint64_t size, const byte_reader &read, std::string &why);

}  // namespace cdsheet
