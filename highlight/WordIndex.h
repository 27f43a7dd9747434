#pragma once
// The vocabulary's lookup structure: lower-cased words with a few flag bits each. A lookup lowers
// the word itself, so a caller need not. Words of up to keyLength bytes are kept as keys of that
// length, zero-filled, and compared as a whole block instead of byte by byte. A cheap filter hash
// of the word both turns most words of a source away and names the short chain of keys that
// share it, so a word that passes needs no second hash. Longer words, which only "list.txt" can
// bring, go to a plain map. The index owns copies of its words, so that copies of an index are
// independent of each other.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelltruhe {

class WordIndex {
  public:
    static constexpr std::size_t keyLength = 32;

    // Adds `flags` to the flags of `lowerWord`, adding the word if it is new.
    void add(std::string_view lowerWord, std::uint8_t flags);

    // The flags of the word that `word` gives when lowered with lowerChar; 0 for none.
    std::uint8_t flagsOf(std::string_view word) const;

    // The same for a word of at most keyLength bytes that has keyLength readable bytes from its
    // start on (bytes after the word may be anything).
    std::uint8_t flagsOfPadded(std::string_view word) const {
        const std::uint32_t bit = filterBit(word);
        return (m_filter[bit / 64] >> (bit % 64)) & 1 ? flagsInChain(bit, word) : 0;
    }

  private:
    struct Key {
        alignas(16) unsigned char bytes[keyLength];
    };
    // Beside the key of the same index in m_keys.
    struct Entry {
        std::uint32_t next; // the next entry of the same chain
        std::uint32_t length;
        std::uint8_t flags;
    };
    static constexpr std::uint32_t endOfChain = ~std::uint32_t{0};

    static constexpr unsigned filterBits = 16;
    // The keys of a filter bit form its chain, until one grows longer than this, as the names of
    // a long "list.txt" that begin alike do: then the chains are spread by a hash of the whole
    // key and grow in number with the keys, up to 2 to the power mostChainBits.
    static constexpr std::size_t longChain = 16;
    static constexpr unsigned mostChainBits = 24;

    // The bytes of a word's first eight that belong to it, by its length; from a table, as words
    // shorter and longer than eight come mixed and a branch on it would often be mispredicted.
    static constexpr std::array<std::uint64_t, 9> prefixMasks = [] {
        std::array<std::uint64_t, 9> masks{};
        for (std::size_t length = 1; length < masks.size(); ++length)
            masks[length] = (masks[length - 1] << 8) | 0xFF;
        return masks;
    }();

    // A look at the length and the low halves of the first eight bytes, which turns most words
    // of a source away before any key is made; the vocabulary's words rarely share a bit. lowerChar
    // changes only the upper half of a byte, so every letter case of a word gets the same bit.
    // `word` is padded as for flagsOfPadded.
    static std::uint32_t filterBit(std::string_view word) {
        std::uint64_t prefix;
        std::memcpy(&prefix, word.data(), sizeof prefix);
        const std::uint64_t inWord = prefixMasks[std::min<std::size_t>(word.size(), 8)];
        const std::uint64_t key =
            ((prefix & inWord & 0x0F0F0F0F0F0F0F0Fu) ^ (word.size() * 0x9E3779B97F4A7C15u)) *
            0xBF58476D1CE4E5B9u;
        return static_cast<std::uint32_t>(key >> (64 - filterBits));
    }

    // The chain of a word whose filter bit is `bit` and whose key is `key`.
    std::uint32_t chainOf(const Key& key, std::uint32_t bit) const {
        return m_spread ? spreadChainOf(key) : bit;
    }
    std::uint32_t spreadChainOf(const Key& key) const;

    static Key keyOf(const char* word, std::size_t length);
    std::uint8_t flagsInChain(std::uint32_t bit, std::string_view word) const;
    std::uint32_t entryOf(std::uint32_t chain, const Key& key, std::size_t length) const;
    void addShort(std::string_view lowerWord, std::uint8_t flags);
    void link(std::uint32_t entry, std::uint32_t chain);
    std::size_t chainLength(std::uint32_t chain) const;
    void spreadChains();

    // A bit of the filter is set when its chain holds a key; the bits are kept as well, as they
    // answer most lookups from a table a fraction of the size.
    std::array<std::uint64_t, (1u << filterBits) / 64> m_filter{};
    bool m_spread = false;
    unsigned m_chainBits = filterBits;
    std::vector<std::uint32_t> m_chains =
        std::vector<std::uint32_t>(std::size_t{1} << filterBits, endOfChain);
    std::vector<Key> m_keys;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::uint8_t> m_longWords;
};

} // namespace quelltruhe
