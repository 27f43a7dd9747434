/*
 * Stores words as fixed-size lower-cased keys in linked chains, and those above keyLength in a
 * map. Adding and looking up both derive the filter bit and then the key in the same way, so a
 * word reaches the same chain on either path. Keys and entries are parallel vectors, and the
 * chains link them by index, which stays valid when the vectors grow or the index is copied. The
 * filter bit doubles as the chain number until the chains are spread.
 */
#include "highlight/WordIndex.h"

#include "highlight/Text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

namespace {

#if defined(__SSE2__)

// Turns a comparison's 0xFF bytes into `value` and leaves its zero bytes zero.
__m128i where(__m128i condition, char value) {
    return _mm_and_si128(condition, _mm_set1_epi8(value));
}

// lowerChar on sixteen bytes: the capitals "A" to "Z", 0xC0 to 0xDE but 0xD7, and 0x8A, 0x8C,
// 0x8E, 0x9F. Bytes above 0x7F are negative in the signed comparisons.
__m128i lowerSixteen(__m128i x) {
    const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('A' - 1)),
                                        _mm_cmplt_epi8(x, _mm_set1_epi8('Z' + 1)));
    // As signed bytes 0xC0 to 0xDE are -64 to -34, so ASCII, being positive, fails the upper
    // bound.
    const __m128i accented =
        _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xD7))),
                         _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(0xBF))),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(0xDF)))));
    const __m128i caron =
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x8A))),
                     _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x8C))),
                                  _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x8E)))));
    const __m128i yDiaeresis = _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x9F)));
    // No byte meets two of the conditions, so the offsets can be merged with "or": 0x41 becomes
    // 0x61, 0x8A becomes 0x9A and 0x9F becomes 0xFF.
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

bool sameKey(const unsigned char* a, const unsigned char* b) {
#if defined(__SSE2__)
    const __m128i same =
        _mm_and_si128(_mm_cmpeq_epi8(load(a), load(b)), _mm_cmpeq_epi8(load(a + 16), load(b + 16)));
    // One bit per byte position; all sixteen are set only if both halves match throughout.
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(a, b, WordIndex::keyLength) == 0;
#endif
}

} // namespace

// `length` must not exceed keyLength. The SSE2 branch loads whole blocks of sixteen bytes, so
// those must be readable even past the word's end.
WordIndex::Key WordIndex::keyOf(const char* word, std::size_t length) {
    Key key;
#if defined(__SSE2__)
    // Most words fit in the first half; the second is then zero.
    const unsigned char* keep = keepFirst + WordIndex::keyLength - length;
    // For length 5, `keep` starts at offset 27 of keepFirst: five 0xFF bytes, then zeros that
    // blank whatever follows the word.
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

// A long word is stored as given, while flagsOf searches for the lowered form, so it must arrive
// lower-cased or it is not found.
void WordIndex::add(std::string_view lowerWord, std::uint8_t flags) {
    if (lowerWord.size() > keyLength)
        m_longWords[std::string(lowerWord)] |= flags;
    else
        addShort(lowerWord, flags);
}

std::uint32_t WordIndex::spreadChainOf(const Key& key) const {
    std::uint64_t words[4];
    std::memcpy(words, key.bytes, sizeof words);
    const std::uint64_t hash = (words[0] * 0x9E3779B97F4A7C15u) ^ (words[1] * 0xBF58476D1CE4E5B9u) ^
                               (words[2] * 0x94D049BB133111EBu) ^ (words[3] * 0xD6E8FEB86659FD93u);
    // Takes the top bits, which the multiplications mix best; the result is below 2 to the power
    // m_chainBits, the number of chains.
    return static_cast<std::uint32_t>(hash >> (64 - m_chainBits));
}

void WordIndex::addShort(std::string_view lowerWord, std::uint8_t flags) {
    // filterBit reads eight bytes and keyOf whole blocks however short the word is, hence the
    // zero-filled copy.
    char padded[2 * keyLength] = {};
    lowerWord.copy(padded, lowerWord.size());
    const std::string_view word(padded, lowerWord.size());
    const std::uint32_t bit = filterBit(word);
    const Key key = keyOf(padded, lowerWord.size());
    const std::uint32_t chain = chainOf(key, bit);
    const std::uint32_t found = entryOf(chain, key, lowerWord.size());
    if (found != endOfChain) {
        // A word added with flag 1 and again with flag 2 keeps one entry with flags 3.
        m_entries[found].flags |= flags;
        return;
    }
    // Key and entry are appended together so that they share an index; link then replaces the
    // placeholder endOfChain.
    m_keys.push_back(key);
    m_entries.push_back({endOfChain, static_cast<std::uint32_t>(lowerWord.size()), flags});
    link(static_cast<std::uint32_t>(m_entries.size() - 1), chain);
    // Needed even when the chains are spread, since flagsOfPadded gives 0 for a word whose bit is
    // clear.
    m_filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    // The 17th key in one chain triggers the first spreading. After that the table grows when keys
    // outnumber chains, for instance at the 65537th key with 65536 chains.
    const bool tooLong = !m_spread && chainLength(chain) > longChain;
    if (tooLong || (m_spread && m_entries.size() > m_chains.size() && m_chainBits < mostChainBits))
        spreadChains();
}

void WordIndex::link(std::uint32_t entry, std::uint32_t chain) {
    std::uint32_t& first = m_chains[chain];
    m_entries[entry].next = first;
    first = entry;
}

// Counts up to one past longChain.
std::size_t WordIndex::chainLength(std::uint32_t chain) const {
    std::size_t length = 0;
    for (std::uint32_t at = m_chains[chain]; at != endOfChain && length <= longChain;
         at = m_entries[at].next)
        ++length;
    return length;
}

// As many chains as keys at least, so that a chain holds about one.
void WordIndex::spreadChains() {
    m_spread = true;
    while (m_chainBits < mostChainBits && m_entries.size() > (std::size_t{1} << m_chainBits))
        ++m_chainBits;
    // Dropping all chain heads is enough to start afresh, as link overwrites each entry's `next`.
    m_chains.assign(std::size_t{1} << m_chainBits, endOfChain);
    // Spread, a chain needs only the key.
    for (std::uint32_t entry = 0; entry < m_entries.size(); ++entry)
        link(entry, spreadChainOf(m_keys[entry]));
}

std::uint32_t WordIndex::entryOf(std::uint32_t chain, const Key& key, std::size_t length) const {
    // The length is compared too, because zero filling gives a word and the same word with a zero
    // byte at its end equal keys.
    for (std::uint32_t at = m_chains[chain]; at != endOfChain; at = m_entries[at].next)
        if (m_entries[at].length == length && sameKey(m_keys[at].bytes, key.bytes))
            return at;
    return endOfChain;
}

std::uint8_t WordIndex::flagsInChain(std::uint32_t bit, std::string_view word) const {
    const Key key = keyOf(word.data(), word.size());
    const std::uint32_t found = entryOf(chainOf(key, bit), key, word.size());
    return found == endOfChain ? 0 : m_entries[found].flags;
}

std::uint8_t WordIndex::flagsOf(std::string_view word) const {
    if (word.size() > keyLength) {
        const auto found = m_longWords.find(lowerText(word));
        return found == m_longWords.end() ? 0 : found->second;
    }
    // The caller's word may end where its memory does, so it is copied to meet the padding that
    // flagsOfPadded requires.
    char padded[2 * keyLength] = {};
    word.copy(padded, word.size());
    return flagsOfPadded(std::string_view(padded, word.size()));
}

} // namespace quelltruhe
