#pragma once
// The two word lists the highlighter consults: keywords and built-in command names. Entries are
// stored lower-cased, in table order; lookups take an already lower-cased word.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quelltruhe {

class Vocabulary {
public:
    // Only the two built-in tables (86 keywords, 1229 built-in names).
    static Vocabulary builtIn();

    // Appends a name, lower-cased, to the built-in name list.
    void appendBuiltinName(std::string_view name);

    bool isKeyword(std::string_view lowerWord) const;
    bool isBuiltinName(std::string_view lowerWord) const;

    const std::vector<std::string>& keywordList() const { return m_keywordList; }
    const std::vector<std::string>& builtinNameList() const { return m_builtinNameList; }

private:
    std::vector<std::string> m_keywordList;
    std::vector<std::string> m_builtinNameList;
    std::unordered_set<std::string_view> m_keywords;
    std::unordered_set<std::string_view> m_builtinNames;
};

// The built-in tables, then each line of `listFile` (relative to the working folder) as a
// built-in name. A missing file, or a folder of that name, adds nothing.
Vocabulary loadVocabulary(const std::string& listFile = "list.txt");

} // namespace quelltruhe
