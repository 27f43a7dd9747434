/*
 * Finds a literal by filtering on two bytes and decoding only around the places that pass. The
 * constructor stores the needle, folded if case does not matter, and derives from the byte forms
 * of its characters an anchor character and the two byte sets of the filter. find scans for places
 * where both sets fit, in blocks with SSE2 and bytewise in scanTail, and hands each to verify,
 * which decides. The filter may let wrong places through but must not miss a right one.
 */
#include "search/LiteralMatcher.h"

#include "search/Characters.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

namespace {

bool isLineEnd(char32_t c) {
    return c == '\n' || c == '\r' || c == 0;
}

// The forms `c` takes in `encoding`: its case variants, or itself when case matters.
std::vector<std::string> formsOf(char32_t c, bool matchCase, SourceEncoding encoding) {
    std::vector<std::string> forms;
    for (const char32_t variant : matchCase ? std::vector<char32_t>{c} : caseVariants(c)) {
        std::string bytes;
        if (encoding == SourceEncoding::Utf8) {
            appendUtf8(bytes, variant);
        } else if (const std::optional<unsigned char> byte = windows1252Byte(variant)) {
            bytes += static_cast<char>(*byte);
        } else {
            // A variant without a Windows-1252 byte cannot occur in such a text, so it is dropped:
            // 'k' keeps 'K' and 'k' but loses the Kelvin sign. If no variant is left, the needle
            // cannot match.
            continue;
        }
        forms.push_back(std::move(bytes));
    }
    return forms;
}

bool fixedWidth(const std::vector<std::string>& forms) {
    return std::all_of(forms.begin(), forms.end(),
                       [&](const std::string& form) { return form.size() == forms[0].size(); });
}

} // namespace

void LiteralMatcher::ByteSet::add(unsigned char byte) {
    if (contains(byte))
        return;
    // The ninth distinct byte does not fit; from then on the set accepts everything, which costs
    // speed but loses no match.
    if (size == maxSetSize)
        any = true;
    else
        bytes[size++] = byte;
}

bool LiteralMatcher::ByteSet::contains(unsigned char byte) const {
    return any || std::find(bytes.begin(), bytes.begin() + size, byte) != bytes.begin() + size;
}

LiteralMatcher::LiteralMatcher(std::u32string_view needle, bool matchCase, SourceEncoding encoding)
    : m_matchCase(matchCase), m_encoding(encoding) {
    std::vector<std::vector<std::string>> forms;
    for (const char32_t c : needle) {
        m_needle += matchCase ? c : foldCase(c);
        forms.push_back(formsOf(c, matchCase, encoding));
        if (forms.back().empty() || isLineEnd(c))
            m_impossible = true;
    }
    if (needle.empty())
        m_impossible = true;
    // chooseAnchor reads the first form of each character and the first character of the needle,
    // so it must not run on an empty needle or on a character without forms.
    if (!m_impossible)
        chooseAnchor(forms);
}

// The longest run of characters whose forms are all equally long fixes the distance between its
// first and its last byte; without one, the first character alone is the filter.
void LiteralMatcher::chooseAnchor(const std::vector<std::vector<std::string>>& forms) {
    std::size_t bestStart = 0, bestEnd = 0, bestWidth = 0;
    // Ignoring case in UTF-8, "key" has a 'k' of one or three bytes (the Kelvin sign), so the run
    // is "ey" with width 2: m_anchor becomes 1, m_first holds 'E' and 'e', m_lastOffset is 1, and
    // m_last holds 'Y' and 'y'.
    for (std::size_t start = 0; start < forms.size();) {
        std::size_t end = start, width = 0;
        while (end < forms.size() && fixedWidth(forms[end]))
            width += forms[end++][0].size();
        if (width > bestWidth) {
            bestStart = start;
            bestEnd = end;
            bestWidth = width;
        }
        // The character at `end` is what broke the run, so the next run can start only after it.
        start = end + 1;
    }
    m_anchor = bestStart;
    for (const std::string& form : forms[bestStart])
        m_first.add(static_cast<unsigned char>(form.front()));
    // m_lastOffset stays 0 here, so both sets test the same byte.
    if (bestWidth == 0) {
        m_last = m_first;
        return;
    }
    m_lastOffset = bestWidth - 1;
    for (const std::string& form : forms[bestEnd - 1])
        m_last.add(static_cast<unsigned char>(form.back()));
}

bool LiteralMatcher::sameCharacter(char32_t found, std::size_t index) const {
    return (m_matchCase ? found : foldCase(found)) == m_needle[index];
}

// `at` is where the anchor character would begin, not the match. The needle is compared forward
// from the anchor to find the end, then backward to find the beginning, because characters before
// the anchor may differ in width and their distance is not known beforehand.
std::optional<ByteRange> LiteralMatcher::verify(std::string_view text, std::size_t at,
                                                std::size_t from) const {
    std::size_t end = at;
    for (std::size_t i = m_anchor; i < m_needle.size(); ++i) {
        if (end >= text.size())
            return std::nullopt;
        const DecodedCharacter found = decodeAt(text, end, m_encoding);
        if (!sameCharacter(found.character, i))
            return std::nullopt;
        end += found.length;
    }
    std::size_t begin = at;
    for (std::size_t i = m_anchor; i-- > 0;) {
        if (begin == 0)
            return std::nullopt;
        const DecodedCharacter found = decodeBefore(text, begin, m_encoding);
        if (!sameCharacter(found.character, i))
            return std::nullopt;
        begin -= found.length;
    }
    // The backward comparison may run past `from`: looking for "key" in "key" from 1, the anchor
    // 'e' fits at 1, but the match would begin at 0.
    if (begin < from)
        return std::nullopt;
    return ByteRange{begin, end};
}

std::optional<ByteRange> LiteralMatcher::scanTail(std::string_view text, std::size_t at,
                                                  std::size_t from) const {
    for (; at + m_lastOffset < text.size(); ++at) {
        if (m_first.contains(static_cast<unsigned char>(text[at])) &&
            m_last.contains(static_cast<unsigned char>(text[at + m_lastOffset])))
            if (const std::optional<ByteRange> match = verify(text, at, from))
                return match;
    }
    return std::nullopt;
}

// Candidates are tried in ascending order. As each match has the same number of characters before
// its anchor, the first one verified is also the one that begins first.
std::optional<ByteRange> LiteralMatcher::find(std::string_view text, std::size_t from) const {
    if (m_impossible)
        return std::nullopt;
    std::size_t at = from;
#if defined(__SSE2__)
    // A set with `any` accepts bytes that its array does not list, so comparing with the array
    // would miss matches; the whole text is then left to scanTail.
    if (!m_first.any && !m_last.any) {
        struct Broadcast {
            __m128i bytes[maxSetSize];
        };
        const auto broadcast = [](const ByteSet& set) {
            Broadcast vectors{};
            for (std::size_t i = 0; i < set.size; ++i)
                vectors.bytes[i] = _mm_set1_epi8(static_cast<char>(set.bytes[i]));
            return vectors;
        };
        const auto first = broadcast(m_first);
        const auto last = broadcast(m_last);
        const auto inSet = [](__m128i x, const Broadcast& set, std::size_t size) {
            __m128i hits = _mm_cmpeq_epi8(x, set.bytes[0]);
            for (std::size_t i = 1; i < size; ++i)
                hits = _mm_or_si128(hits, _mm_cmpeq_epi8(x, set.bytes[i]));
            return hits;
        };
        // The bound keeps the second load, m_lastOffset bytes further on, inside the text;
        // starting places beyond it go to scanTail.
        for (; at + m_lastOffset + 16 <= text.size(); at += 16) {
            const char* block = text.data() + at;
            const __m128i starts = inSet(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)),
                                         first, m_first.size);
            const __m128i ends =
                inSet(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + m_lastOffset)), last,
                      m_last.size);
            // Bit i stands for a candidate at `at + i`. The lowest bit is tried first and then
            // cleared: with bits 2 and 5 set, `at + 2` comes before `at + 5`.
            for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(starts, ends)));
                 mask != 0; mask &= mask - 1)
                if (const std::optional<ByteRange> match =
                        verify(text, at + static_cast<std::size_t>(std::countr_zero(mask)), from))
                    return match;
        }
    }
#endif
    return scanTail(text, at, from);
}

} // namespace quelltruhe
