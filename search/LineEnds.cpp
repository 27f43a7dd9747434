/*
 * Counts line ends and finds line starts directly in the bytes, without decoding them.
 * countLineEnds takes the first byte alone, then blocks of sixteen where SSE2 is available, then
 * the remaining bytes singly. Each step treats CR LF alike, so the split does not change the
 * count.
 */
#include "search/LineEnds.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

} // namespace

std::size_t countLineEnds(std::string_view text, std::size_t from, std::size_t to) {
    // An LF directly after a CR in the range is the second byte of one line end.
    const auto endsAt = [&](std::size_t at) {
        return isLineEnd(text[at]) && !(text[at] == '\n' && at > from && text[at - 1] == '\r');
    };
    if (from >= to)
        return 0;
    // Counted apart so that the bytes after it have a predecessor inside the range, which the load
    // at `block - 1` relies on.
    std::size_t count = endsAt(from);
    std::size_t at = from + 1;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    // Each byte of `counts` counts the line ends at its place, for at most 255 blocks.
    while (at + 16 <= to) {
        __m128i counts = zero;
        for (int blocks = 0; blocks < 255 && at + 16 <= to; ++blocks, at += 16) {
            const char* block = text.data() + at;
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block - 1));
            const __m128i isLf = _mm_cmpeq_epi8(x, lf);
            const __m128i ends =
                _mm_or_si128(_mm_or_si128(isLf, _mm_cmpeq_epi8(x, cr)), _mm_cmpeq_epi8(x, zero));
            const __m128i seconds = _mm_and_si128(isLf, _mm_cmpeq_epi8(before, cr));
            // A hit is 0xFF, that is -1, so subtracting it adds one; after 255 blocks a counter is
            // at most 255 and still fits its byte.
            counts = _mm_sub_epi8(counts, _mm_andnot_si128(seconds, ends));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; at < to; ++at)
        count += endsAt(at);
    return count;
}

// In "ab\ncd" with floor 0, position 4 gives 3, and position 2, the LF itself, gives 0.
std::size_t lineStartBefore(std::string_view text, std::size_t at, std::size_t floor) {
    while (at > floor && !isLineEnd(text[at - 1]))
        --at;
    return at;
}

} // namespace quelltruhe
