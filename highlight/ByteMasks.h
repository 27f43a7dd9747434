#pragma once
// Bit masks over a block of up to 64 bytes of a line, bit i standing for byte i of the block:
// the scan finds the places where something happens with bit operations instead of looking at
// every byte. Bits past the block's length are clear. Inline, as the scan asks once per block.

#include "highlight/SourceBytes.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

struct ByteMasks {
    std::uint64_t special = 0; // every byte that is not Ordinary
    std::uint64_t escape = 0;  // "&", "<", ">"
    std::uint64_t opener = 0;  // ";", double quote, "#"
    std::uint64_t tab = 0;
};

// The masks from the byte classes one by one, reading only `length` (at most 64) bytes at
// `block`; byteMasks must agree with it.
inline ByteMasks byteMasksByTable(const char* block, std::size_t length) {
    ByteMasks masks;
    for (std::size_t i = 0; i < length; ++i) {
        const ByteClass byteClass = byteClassOf(block[i]);
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (byteClass != ByteClass::Ordinary)
            masks.special |= bit;
        if (byteClass == ByteClass::Escape)
            masks.escape |= bit;
        if (opensSpan(byteClass))
            masks.opener |= bit;
        if (byteClass == ByteClass::Tab)
            masks.tab |= bit;
    }
    return masks;
}

#if defined(__SSE2__)

namespace byteMasksDetail {

inline __m128i equal(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// Sixteen bytes at once into bits `shift` on of `masks`. The special bytes are 0x20 to 0x2F
// except "$" and "'", 0x3B to 0x3E, "|" and the tab; bytes above 0x7F are negative here and fall
// outside every range.
inline void addGroup(ByteMasks& masks, const char* bytes, unsigned shift) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i row2 = _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xF0))),
                                        _mm_set1_epi8(0x20));
    const __m128i notSpecial = _mm_or_si128(equal(x, '$'), equal(x, '\''));
    const __m128i row3 = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x3A)),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(0x3F)));
    const __m128i tab = equal(x, '\t');
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(notSpecial, row2), row3),
                                         _mm_or_si128(equal(x, '|'), tab));
    const __m128i escape = _mm_or_si128(equal(x, '&'), _mm_or_si128(equal(x, '<'), equal(x, '>')));
    const __m128i opener = _mm_or_si128(equal(x, ';'), _mm_or_si128(equal(x, '"'), equal(x, '#')));
    const auto bits = [shift](__m128i mask) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(mask))} << shift;
    };
    masks.special |= bits(special);
    masks.escape |= bits(escape);
    masks.opener |= bits(opener);
    masks.tab |= bits(tab);
}

} // namespace byteMasksDetail

#endif

// The masks of `length` (at most 64) bytes at `block`; 64 bytes from `block` must be readable.
inline ByteMasks byteMasks(const char* block, std::size_t length) {
#if defined(__SSE2__)
    ByteMasks masks;
    for (unsigned at = 0; at < length; at += 16)
        byteMasksDetail::addGroup(masks, block + at, at);
    const std::uint64_t inBlock =
        length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
    return {masks.special & inBlock, masks.escape & inBlock, masks.opener & inBlock,
            masks.tab & inBlock};
#else
    return byteMasksByTable(block, length);
#endif
}

} // namespace quelltruhe
