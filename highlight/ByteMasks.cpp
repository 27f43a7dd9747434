/*
 * Classifies up to 64 bytes into masks where bit i describes byte i. With SSE2, groups of sixteen
 * bytes are compared in parallel, their 16-bit results shifted into place and the bits past the
 * length cleared at the end; otherwise each byte goes through the class table.
 */
#include "highlight/ByteMasks.h"

#include "highlight/SourceBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

namespace {

// One byte can set several masks: "<" at bit 3 sets 0x8 in both special and escape. The bit must
// be below 64.
void addByte(ByteMasks& masks, char c, unsigned bit) {
    const ByteClass byteClass = byteClassOf(c);
    const std::uint64_t one = std::uint64_t{1} << bit;
    if (byteClass != ByteClass::Ordinary)
        masks.special |= one;
    if (byteClass == ByteClass::Escape)
        masks.escape |= one;
    if (opensSpan(byteClass))
        masks.opener |= one;
    if (byteClass == ByteClass::Tab)
        masks.tab |= one;
}

#if defined(__SSE2__)

struct GroupMasks {
    unsigned special;
    unsigned escape;
    unsigned opener;
    unsigned tab;
};

__m128i equal(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// Sixteen bytes at once. The special bytes are 0x20 to 0x2F except "$" and "'", 0x3B to 0x3E,
// "|" and the tab; bytes above 0x7F are negative here and fall outside every range.
GroupMasks groupMasks(const char* bytes) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // Keeping the high nibble selects a whole row of sixteen characters: 0x2A becomes 0x20 and
    // matches, 0x3B becomes 0x30 and does not.
    const __m128i row2 = _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xF0))),
                                        _mm_set1_epi8(0x20));
    const __m128i notSpecial = _mm_or_si128(equal(x, '$'), equal(x, '\''));
    // Both comparisons are strict and signed, so the bounds sit one outside the range 0x3B to
    // 0x3E.
    const __m128i row3 = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x3A)),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(0x3F)));
    const __m128i tab = equal(x, '\t');
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(notSpecial, row2), row3),
                                         _mm_or_si128(equal(x, '|'), tab));
    const __m128i escape = _mm_or_si128(equal(x, '&'), _mm_or_si128(equal(x, '<'), equal(x, '>')));
    const __m128i opener = _mm_or_si128(equal(x, ';'), _mm_or_si128(equal(x, '"'), equal(x, '#')));
    // Each movemask gathers the top bit of every lane, the first byte giving bit 0.
    return {static_cast<unsigned>(_mm_movemask_epi8(special)),
            static_cast<unsigned>(_mm_movemask_epi8(escape)),
            static_cast<unsigned>(_mm_movemask_epi8(opener)),
            static_cast<unsigned>(_mm_movemask_epi8(tab))};
}

// Widened to 64 bits before shifting, as a shift of 32 or 48 would not fit in unsigned.
void addGroup(ByteMasks& masks, const GroupMasks& group, unsigned shift) {
    masks.special |= std::uint64_t{group.special} << shift;
    masks.escape |= std::uint64_t{group.escape} << shift;
    masks.opener |= std::uint64_t{group.opener} << shift;
    masks.tab |= std::uint64_t{group.tab} << shift;
}

#endif

} // namespace

ByteMasks byteMasksByTable(const char* block, std::size_t length) {
    ByteMasks masks;
    for (std::size_t i = 0; i < length; ++i)
        addByte(masks, block[i], static_cast<unsigned>(i));
    return masks;
}

ByteMasks byteMasks(const char* block, std::size_t length) {
#if defined(__SSE2__)
    ByteMasks masks;
    // Whole groups are loaded: a length of 20 reads 32 bytes, so the memory after the block must
    // be readable.
    for (unsigned at = 0; at < length; at += 16)
        addGroup(masks, groupMasks(block + at), at);
    // A shift by 64 is undefined, hence the separate case; a length of 20 keeps the low twenty
    // bits, 0xFFFFF.
    const std::uint64_t inBlock =
        length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
    return {masks.special & inBlock, masks.escape & inBlock, masks.opener & inBlock,
            masks.tab & inBlock};
#else
    return byteMasksByTable(block, length);
#endif
}

} // namespace quelltruhe
