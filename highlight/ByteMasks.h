#pragma once
// Bit masks over a block of up to 64 bytes of a line, bit i standing for byte i of the block:
// the scan finds the places where something happens with bit operations instead of looking at
// every byte. Bits past the block's length are clear.

#include <cstddef>
#include <cstdint>

namespace quelltruhe {

struct ByteMasks {
    std::uint64_t special = 0; // every byte that is not Ordinary
    std::uint64_t escape = 0;  // "&", "<", ">"
    std::uint64_t opener = 0;  // ";", double quote, "#"
    std::uint64_t tab = 0;
};

// The masks of `length` (at most 64) bytes at `block`; 64 bytes from `block` must be readable.
ByteMasks byteMasks(const char* block, std::size_t length);

// The same from the byte classes one by one, reading only `length` bytes; byteMasks must agree
// with it.
ByteMasks byteMasksByTable(const char* block, std::size_t length);

} // namespace quelltruhe
