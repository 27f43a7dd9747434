#include "highlight/WordIndex.h"

#include "highlight/Text.h"

#include <cstring>

namespace quelltruhe {

namespace {

// The byte other than `lower` that lowerChar turns into it; `lower` itself where none does.
// lowerChar joins at most two bytes, so one is enough.
unsigned char otherFormOf(unsigned char lower) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<char>(byte);
        if (byte != lower && static_cast<unsigned char>(lowerChar(c)) == lower)
            return static_cast<unsigned char>(byte);
    }
    return lower;
}

} // namespace

WordIndex::KeyHalf WordIndex::keyHalfOf(std::string_view lowerWord, std::size_t from) {
    KeyHalf half{};
    for (std::size_t i = 0; i < 16 && from + i < lowerWord.size(); ++i) {
        half.lower[i] = static_cast<unsigned char>(lowerChar(lowerWord[from + i]));
        half.other[i] = otherFormOf(half.lower[i]);
    }
    return half;
}

bool WordIndex::matches(std::uint32_t entry, const char* word) const {
    const std::size_t length = m_entries[entry].length;
    if (length <= 16)
        return halfMatches(m_entries[entry].head, word, length);
    return halfMatches(m_entries[entry].head, word, 16) &&
           halfMatches(m_tails[entry], word + 16, length - 16);
}

void WordIndex::add(std::string_view lowerWord, std::uint8_t flags) {
    if (lowerWord.size() > keyLength)
        m_longWords[std::string(lowerWord)] |= flags;
    else
        addShort(lowerWord, flags);
}

void WordIndex::addShort(std::string_view lowerWord, std::uint8_t flags) {
    char padded[2 * keyLength] = {};
    lowerWord.copy(padded, lowerWord.size());
    const std::string_view word(padded, lowerWord.size());
    std::uint32_t& chain = m_chains[chainOf(word)];
    for (std::uint32_t at = chain; at != endOfChain; at = m_entries[at].next) {
        if (m_entries[at].length == word.size() && matches(at, padded)) {
            m_entries[at].flags |= flags;
            return;
        }
    }
    const std::uint32_t next = chain == noEntry ? endOfChain : chain;
    m_entries.push_back({keyHalfOf(word, 0), next, static_cast<std::uint32_t>(word.size()), flags});
    m_tails.push_back(keyHalfOf(word, 16));
    chain = static_cast<std::uint32_t>(m_entries.size() - 1);
}

std::uint8_t WordIndex::flagsInChain(std::uint32_t first, std::string_view word) const {
    for (std::uint32_t at = first; at != endOfChain; at = m_entries[at].next)
        if (m_entries[at].length == word.size() && matches(at, word.data()))
            return m_entries[at].flags;
    return 0;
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

} // namespace quelltruhe
