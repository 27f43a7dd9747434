#pragma once
// The two word lists the highlighter consults: keywords and built-in command names. Entries are
// stored lower-cased, in table order; lookups take an already lower-cased word and answer what a
// walk through the lists would, from a hash index. A Vocabulary is an ordinary value: copies and
// moves are independent of the original.

#include "highlight/WordIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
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
    // in which the highlighter asks. `word` may be in any letter case; it is lowered here.
    WordKind kindOfWord(std::string_view word) const;

    // The same for a word followed by at least WordIndex::keyLength readable bytes, which
    // saves copying it; the highlighter's lines are padded so. Inline, as most words are turned
    // away at once.
    WordKind kindOfPaddedWord(std::string_view word) const {
        if (word.size() > m_longestEntry)
            return WordKind::Other;
        return kindOf(word.size() > WordIndex::keyLength ? m_index.flagsOf(word)
                                                         : m_index.flagsOfPadded(word));
    }

    const std::vector<std::string>& keywordList() const { return m_keywordList; }
    const std::vector<std::string>& builtinNameList() const { return m_builtinNameList; }

  private:
    enum Membership : std::uint8_t { InKeywordList = 1, InBuiltinNameList = 2 };

    void add(std::vector<std::string>& list, Membership membership, std::string_view word);
    std::uint8_t membershipOf(std::string_view lowerWord) const;
    static WordKind kindOf(std::uint8_t membership) {
        if (membership & InKeywordList)
            return WordKind::Keyword;
        return membership & InBuiltinNameList ? WordKind::BuiltinName : WordKind::Other;
    }

    std::vector<std::string> m_keywordList;
    std::vector<std::string> m_builtinNameList;
    WordIndex m_index;
    std::size_t m_longestEntry = 0; // longer words need no lookup
};

// The extra names' list, in the working folder.
inline constexpr const char* listFileName = "list.txt";

// The built-in tables, then each line of `listFile` (relative to the working folder) as a
// built-in name. A missing file, or a folder of that name, adds nothing and is no failure;
// `error` tells of a file that could not be read (the lines read before it count).
Vocabulary loadVocabulary(const std::string& listFile, std::error_code& error);
Vocabulary loadVocabulary(const std::string& listFile = listFileName);

} // namespace quelltruhe
