#include "highlight/WordIndex.h"

#include "highlight/Text.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

namespace {

#if defined(__SSE2__)

__m128i where(__m128i condition, char value) {
    return _mm_and_si128(condition, _mm_set1_epi8(value));
}

// lowerChar on sixteen bytes: the capitals "A" to "Z", 0xC0 to 0xDE but 0xD7, and 0x8A, 0x8C,
// 0x8E, 0x9F. Bytes above 0x7F are negative in the signed comparisons.
__m128i lowerSixteen(__m128i x) {
    const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('A' - 1)),
                                        _mm_cmplt_epi8(x, _mm_set1_epi8('Z' + 1)));
    const __m128i accented =
        _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xD7))),
                         _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(0xBF))),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(0xDF)))));
    const __m128i caron =
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x8A))),
                     _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x8C))),
                                  _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x8E)))));
    const __m128i yDiaeresis = _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x9F)));
    const __m128i offset = _mm_or_si128(_mm_or_si128(where(ascii, 0x20), where(accented, 0x20)),
                                        _mm_or_si128(where(caron, 0x10), where(yDiaeresis, 0x60)));
    return _mm_add_epi8(x, offset);
}

// 0xFF for the first `length` of 32 bytes, 0 after.
alignas(16) constexpr unsigned char keepFirst[2 * WordIndex::keyLength] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__m128i load(const void* bytes) {
    return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

#endif

std::uint64_t word64(const unsigned char* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

WordIndex::Key WordIndex::keyOf(const char* word, std::size_t length) {
    Key key;
#if defined(__SSE2__)
    // Most words fit in the first half; the second is then zero.
    const unsigned char* keep = keepFirst + WordIndex::keyLength - length;
    _mm_store_si128(reinterpret_cast<__m128i*>(key.bytes),
                    _mm_and_si128(lowerSixteen(load(word)), load(keep)));
    _mm_store_si128(reinterpret_cast<__m128i*>(key.bytes + 16),
                    length > 16 ? _mm_and_si128(lowerSixteen(load(word + 16)), load(keep + 16))
                                : _mm_setzero_si128());
#else
    for (std::size_t i = 0; i < keyLength; ++i)
        key.bytes[i] = i < length ? static_cast<unsigned char>(lowerChar(word[i])) : 0;
#endif
    return key;
}

// Four multiplications side by side, then one to mix them; good enough for a table that is at
// most half full.
std::uint32_t WordIndex::hashOf(const Key& key, std::size_t length) {
    const std::uint64_t mixed = (word64(key.bytes) * 0x9E3779B97F4A7C15u) ^
                                (word64(key.bytes + 8) * 0xC2B2AE3D27D4EB4Fu) ^
                                (word64(key.bytes + 16) * 0x165667B19E3779F9u) ^
                                (word64(key.bytes + 24) * 0x85EBCA77C2B2AE63u) ^ length;
    return static_cast<std::uint32_t>(((mixed ^ (mixed >> 31)) * 0xBF58476D1CE4E5B9u) >> 32);
}

std::size_t WordIndex::slotFor(const Key& key, std::size_t length, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.flags == 0 || (slot.hash == hash && slot.length == length &&
                                std::memcmp(m_keys[slot.key].bytes, key.bytes, keyLength) == 0))
            return at;
    }
}

void WordIndex::add(std::string_view lowerWord, std::uint8_t flags) {
    if (lowerWord.size() > keyLength)
        m_longWords[std::string(lowerWord)] |= flags;
    else
        addShort(lowerWord, flags);
}

void WordIndex::addShort(std::string_view lowerWord, std::uint8_t flags) {
    if (2 * (m_keys.size() + 1) > m_slots.size())
        grow();
    char padded[2 * keyLength] = {};
    lowerWord.copy(padded, lowerWord.size());
    const Key key = keyOf(padded, lowerWord.size());
    const std::uint32_t hash = hashOf(key, lowerWord.size());
    Slot& slot = m_slots[slotFor(key, lowerWord.size(), hash)];
    if (slot.flags == 0) {
        slot = {hash, static_cast<std::uint32_t>(m_keys.size()),
                static_cast<std::uint32_t>(lowerWord.size()), 0};
        m_keys.push_back(key);
    }
    slot.flags |= flags;
    const std::uint32_t bit = filterBit(std::string_view(padded, lowerWord.size()));
    m_filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

std::uint8_t WordIndex::flagsOf(std::string_view word) const {
    if (word.size() > keyLength) {
        const auto found = m_longWords.find(lowerText(word));
        return found == m_longWords.end() ? 0 : found->second;
    }
    char padded[2 * keyLength] = {};
    word.copy(padded, word.size());
    return flagsOfPadded(std::string_view(padded, word.size()));
}

std::uint8_t WordIndex::flagsOfKey(const Key& key, std::size_t length) const {
    return m_slots[slotFor(key, length, hashOf(key, length))].flags;
}

// At most half full, so that probe runs stay short and a free slot always ends them.
void WordIndex::grow() {
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(2 * m_slots.size()));
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.flags == 0)
            continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].flags != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

} // namespace quelltruhe
