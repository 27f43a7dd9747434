#pragma once
// The two word lists the highlighter consults: keywords and built-in command names. Entries are
// stored lower-cased, in table order; lookups take an already lower-cased word and answer what a
// walk through the lists would, from a hash index. A Vocabulary is an ordinary value: copies and
// moves are independent of the original.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelltruhe {

enum class WordKind { Other, Keyword, BuiltinName };

class Vocabulary {
  public:
    // Only the two built-in tables (86 keywords, 1229 built-in names).
    static Vocabulary builtIn();

    // Appends a name, lower-cased, to the built-in name list.
    void appendBuiltinName(std::string_view name);

    bool isKeyword(std::string_view lowerWord) const;
    bool isBuiltinName(std::string_view lowerWord) const;

    // Keyword when the word is a keyword, else BuiltinName when it is a built-in name: the order
    // in which the highlighter asks.
    WordKind kindOf(std::string_view lowerWord) const;

    // No entry is longer; longer words need no lookup.
    std::size_t longestEntry() const { return m_longestEntry; }

    const std::vector<std::string>& keywordList() const { return m_keywordList; }
    const std::vector<std::string>& builtinNameList() const { return m_builtinNameList; }

  private:
    enum Membership : std::uint8_t { InKeywordList = 1, InBuiltinNameList = 2 };

    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const;
    };

    void add(std::vector<std::string>& list, Membership membership, std::string_view word);
    std::uint8_t membershipOf(std::string_view lowerWord) const;

    std::vector<std::string> m_keywordList;
    std::vector<std::string> m_builtinNameList;
    // Owns its keys, so that copying the vocabulary leaves nothing pointing into the original.
    std::unordered_map<std::string, std::uint8_t, WordHash, std::equal_to<>> m_index;
    std::size_t m_longestEntry = 0;
};

// The built-in tables, then each line of `listFile` (relative to the working folder) as a
// built-in name. A missing file, or a folder of that name, adds nothing.
Vocabulary loadVocabulary(const std::string& listFile = "list.txt");

} // namespace quelltruhe
