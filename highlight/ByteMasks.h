#pragma once
// Bit masks over a block of up to 64 bytes of a line, bit i standing for byte i of the block:
// the scan finds the places where something happens with bit operations instead of looking at
// every byte. Bits past the block's length are clear. Inline, as the scan asks once per block.

#include "highlight/LinePadding.h"
#include "highlight/SourceBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quelltruhe {

// The scan's block: one bit of a mask per byte. Every block the scan loads starts inside the line,
// so the line's padding must hold the rest of a block.
inline constexpr std::size_t maskBlock = 64;
static_assert(maskBlock == 8 * sizeof(std::uint64_t));
static_assert(linePadding >= maskBlock - 1);

struct ByteMasks {
    std::uint64_t special = 0; // every byte that is not Ordinary
    std::uint64_t escape = 0;  // "&", "<", ">"
    std::uint64_t opener = 0;  // ";", double quote, "#"
    std::uint64_t tab = 0;
    std::uint64_t lineEnd = 0; // LF, CR and the zero byte, which end a line in a file
};

// The bits of the first `length` (at most maskBlock) bytes of a block.
inline std::uint64_t bitsBelow(std::size_t length) {
    return length >= maskBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
}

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
        if (endsLine(block[i]))
            masks.lineEnd |= bit;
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
    const __m128i lineEnd = quelltruhe::lineEndBytes(x);
    const auto bits = [shift](__m128i mask) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(mask))} << shift;
    };
    masks.special |= bits(special);
    masks.escape |= bits(escape);
    masks.opener |= bits(opener);
    masks.tab |= bits(tab);
    masks.lineEnd |= bits(lineEnd);
}

} // namespace byteMasksDetail

#endif

// The masks of `length` (at most 64) bytes at `block`; 64 bytes from `block` must be readable.
inline ByteMasks byteMasks(const char* block, std::size_t length) {
#if defined(__SSE2__)
    ByteMasks masks;
    for (unsigned at = 0; at < length; at += 16)
        byteMasksDetail::addGroup(masks, block + at, at);
    const std::uint64_t inBlock = bitsBelow(length);
    return {masks.special & inBlock, masks.escape & inBlock, masks.opener & inBlock,
            masks.tab & inBlock, masks.lineEnd & inBlock};
#else
    return byteMasksByTable(block, length);
#endif
}

#if defined(__x86_64__)

namespace byteMasksDetail {

// A byte is special when its low nibble's entry shares a bit with its high nibble's entry: bit 0
// stands for the high nibble 0, bit 1 for 2, bit 2 for 3, bit 3 for 7; bytes above 0x7F have
// none. Column 2 holds every byte but "$" and "'", column 3 ";" to ">", column 7 "|", column 0
// the tab.
[[gnu::target("avx2")]] inline __m256i specialBytes(__m256i x) {
    const __m256i lowNibbles =
        _mm256_setr_epi8(0x02, 0x02, 0x02, 0x02, 0x00, 0x02, 0x02, 0x00, 0x02, 0x03, 0x02, 0x06,
                         0x0E, 0x06, 0x06, 0x02, 0x02, 0x02, 0x02, 0x02, 0x00, 0x02, 0x02, 0x00,
                         0x02, 0x03, 0x02, 0x06, 0x0E, 0x06, 0x06, 0x02);
    const __m256i highNibbles =
        _mm256_setr_epi8(0x01, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0,
                         0x01, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_shuffle_epi8(lowNibbles, _mm256_and_si256(x, nibble));
    const __m256i high =
        _mm256_shuffle_epi8(highNibbles, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
    return _mm256_andnot_si256(
        _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256()),
        _mm256_set1_epi8(-1));
}

[[gnu::target("avx2")]] inline __m256i equal(__m256i bytes, char c) {
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

[[gnu::target("avx2")]] inline __m256i escapeBytes(__m256i x) {
    return _mm256_or_si256(equal(x, '&'), _mm256_or_si256(equal(x, '<'), equal(x, '>')));
}

[[gnu::target("avx2")]] inline __m256i openerBytes(__m256i x) {
    return _mm256_or_si256(equal(x, ';'), _mm256_or_si256(equal(x, '"'), equal(x, '#')));
}

[[gnu::target("avx2")]] inline __m256i lineEndBytes(__m256i x) {
    return _mm256_or_si256(_mm256_or_si256(equal(x, '\n'), equal(x, '\r')),
                           _mm256_cmpeq_epi8(x, _mm256_setzero_si256()));
}

[[gnu::target("avx2")]] inline std::uint64_t bitsOf(__m256i low, __m256i high) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

} // namespace byteMasksDetail

// byteMasks for processors with AVX2, which the caller must have made sure of: a whole block in
// two loads, the special bytes by nibble tables.
[[gnu::target("avx2")]] inline ByteMasks byteMasksAvx2(const char* block, std::size_t length) {
    using namespace byteMasksDetail;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    const std::uint64_t inBlock = bitsBelow(length);
    return {bitsOf(specialBytes(low), specialBytes(high)) & inBlock,
            bitsOf(escapeBytes(low), escapeBytes(high)) & inBlock,
            bitsOf(openerBytes(low), openerBytes(high)) & inBlock,
            bitsOf(equal(low, '\t'), equal(high, '\t')) & inBlock,
            bitsOf(lineEndBytes(low), lineEndBytes(high)) & inBlock};
}

// Asked once; the answer decides which scan runs.
inline bool processorHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// The instructions the AVX-512 masks and the scan built around them use. The compiler keeps to
// 256 bits elsewhere: setting up the scan's fields with one 512-bit store, which their first
// loads then wait for, cost more than the masks save.
#define QUELLTRUHE_AVX512_TARGET                                                                   \
    "avx2,avx512f,avx512bw,avx512vbmi,bmi,bmi2,lzcnt,prefer-vector-width=256"

namespace byteMasksDetail {

// The masks a byte below 0x80 sets, one bit for each: bytes above are Ordinary.
enum MaskBit : unsigned char {
    SpecialBit = 1,
    EscapeBit = 2,
    OpenerBit = 4,
    TabBit = 8,
    LineEndBit = 16
};
inline constexpr std::array<unsigned char, 128> maskBitsOfAscii = [] {
    std::array<unsigned char, 128> bits{};
    for (std::size_t c = 0; c < bits.size(); ++c) {
        const ByteClass byteClass = byteClasses[c];
        bits[c] = static_cast<unsigned char>((byteClass != ByteClass::Ordinary ? SpecialBit : 0) |
                                             (byteClass == ByteClass::Escape ? EscapeBit : 0) |
                                             (opensSpan(byteClass) ? OpenerBit : 0) |
                                             (byteClass == ByteClass::Tab ? TabBit : 0) |
                                             (endsLine(static_cast<char>(c)) ? LineEndBit : 0));
    }
    return bits;
}();

[[gnu::target(QUELLTRUHE_AVX512_TARGET)]] inline std::uint64_t bytesWithBit(__m512i bits,
                                                                            MaskBit bit) {
    return _mm512_test_epi8_mask(bits, _mm512_set1_epi8(static_cast<char>(bit)));
}

} // namespace byteMasksDetail

// byteMasks for processors with AVX-512 VBMI, which the caller must have made sure of: each byte
// of the block looks its mask bits up in a table of 128 in one instruction, and each mask is one
// test of them.
[[gnu::target(QUELLTRUHE_AVX512_TARGET)]] inline ByteMasks byteMasksAvx512(const char* block,
                                                                           std::size_t length) {
    using namespace byteMasksDetail;
    const __m512i x = _mm512_loadu_si512(block);
    const __m512i low = _mm512_loadu_si512(maskBitsOfAscii.data());
    const __m512i high = _mm512_loadu_si512(maskBitsOfAscii.data() + 64);
    const __mmask64 ascii = ~_mm512_movepi8_mask(x) & bitsBelow(length);
    const __m512i bits = _mm512_maskz_permutex2var_epi8(ascii, low, x, high);
    return {bytesWithBit(bits, SpecialBit), bytesWithBit(bits, EscapeBit),
            bytesWithBit(bits, OpenerBit), bytesWithBit(bits, TabBit),
            bytesWithBit(bits, LineEndBit)};
}

inline bool processorHasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
               __builtin_cpu_supports("avx512vbmi") != 0 && __builtin_cpu_supports("bmi2") != 0 &&
               __builtin_cpu_supports("lzcnt") != 0;
    }();
    return has;
}

#endif

} // namespace quelltruhe
