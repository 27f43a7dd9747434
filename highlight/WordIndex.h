#pragma once
// The vocabulary's lookup structure: lower-cased words with a few flag bits each. A lookup needs
// no lowered copy of the word: each key holds, beside the word's lowered bytes, the one other byte
// that lowers to each, and a word matches when every byte is one of the two. Words of up to
// keyLength bytes are kept as keys of that length, zero-filled, and compared sixteen bytes at
// once. A cheap hash of the word names the short chain of keys that may hold it; every chain
// begins with an entry, so that the first key is compared without asking whether there is one.
// Longer words, // which only "list.txt" can bring, go to a plain map. The index owns copies of its
// words, so that copies of an index are independent of each other.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        const std::uint32_t first = m_chains[chainOf(word)];
        const Entry& entry = m_entries[first];
        // Worked out in full rather than step by step: whether a word of a source is in the
        // vocabulary is a coin toss to the branch predictor, so one branch is all it gets.
        const bool inHead = word.size() <= 16;
        if ((entry.length == word.size()) & inHead &
            halfMatches(entry.head, word.data(), std::min<std::size_t>(word.size(), 16)))
            return entry.flags;
        return entry.next == endOfChain && inHead ? 0 : flagsInChain(first, word);
    }

  private:
    // Sixteen bytes of a key: the word's bytes lowered, and for each the other byte that lowers
    // to it, or the byte itself where none does.
    struct KeyHalf {
        alignas(16) unsigned char lower[16];
        unsigned char other[16];
    };
    // The first half with what a lookup asks next, in one cache line; most words fit in it.
    struct alignas(64) Entry {
        KeyHalf head;
        std::uint32_t next; // the next entry of the same chain
        std::uint32_t length;
        std::uint8_t flags;
    };
    static constexpr std::uint32_t endOfChain = ~std::uint32_t{0};
    // Every chain begins with an entry, so that the first key is asked without a branch on
    // whether there is one: an empty chain begins with this one, which matches no word.
    static constexpr std::uint32_t noEntry = 0;

    // Few enough chains for the cache, many enough that a chain holds about one key.
    static constexpr unsigned chainBits = 12;

    // Bit i set when byte i of the sixteen at `word` is one of the two of `half`.
    static unsigned matchingBytes(const KeyHalf& half, const char* word) {
#if defined(__SSE2__)
        const auto load = [](const void* bytes) {
            return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
        };
        const __m128i x = load(word);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(x, load(half.lower)), _mm_cmpeq_epi8(x, load(half.other)))));
#else
        unsigned bits = 0;
        for (unsigned i = 0; i < 16; ++i) {
            const auto c = static_cast<unsigned char>(word[i]);
            if (c == half.lower[i] || c == half.other[i])
                bits |= 1u << i;
        }
        return bits;
#endif
    }

    // Whether the first `length` (up to sixteen) bytes at `word` match `half`.
    static bool halfMatches(const KeyHalf& half, const char* word, std::size_t length) {
        const unsigned wanted = (1u << length) - 1;
        return (matchingBytes(half, word) & wanted) == wanted;
    }

    // A look at the length and the low halves of the first eight bytes, which spreads the
    // vocabulary's words over the chains; lowerChar changes only the upper half of a byte, so
    // every letter case of a word gets the same chain. `word` is padded as for flagsOfPadded.
    static std::uint32_t chainOf(std::string_view word) {
        std::uint64_t prefix;
        std::memcpy(&prefix, word.data(), sizeof prefix);
        const std::uint64_t inWord =
            word.size() >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * word.size())) - 1;
        const std::uint64_t key =
            ((prefix & inWord & 0x0F0F0F0F0F0F0F0Fu) ^ (word.size() * 0x9E3779B97F4A7C15u)) *
            0xBF58476D1CE4E5B9u;
        return static_cast<std::uint32_t>(key >> (64 - chainBits));
    }

    static KeyHalf keyHalfOf(std::string_view lowerWord, std::size_t from);
    // Whether the word at `word`, which has keyLength readable bytes, is the key of `entry`.
    bool matches(std::uint32_t entry, const char* word) const;
    // The chain from `first` on, for a word that its first entry did not answer.
    std::uint8_t flagsInChain(std::uint32_t first, std::string_view word) const;
    void addShort(std::string_view lowerWord, std::uint8_t flags);

    std::vector<std::uint32_t> m_chains = std::vector<std::uint32_t>(1u << chainBits, noEntry);
    std::vector<Entry> m_entries = {Entry{{}, endOfChain, ~std::uint32_t{0}, 0}};
    std::vector<KeyHalf> m_tails = {KeyHalf{}}; // the second halves, beside the entries
    std::unordered_map<std::string, std::uint8_t> m_longWords;
};

} // namespace quelltruhe
