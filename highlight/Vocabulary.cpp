#include "highlight/Vocabulary.h"

#include "highlight/LineReader.h"
#include "highlight/Text.h"
#include "highlight/VocabularyTables.h"

#include <algorithm>
#include <functional>

namespace quelltruhe {

std::size_t Vocabulary::WordHash::operator()(std::string_view word) const {
    return std::hash<std::string_view>{}(word);
}

Vocabulary Vocabulary::builtIn() {
    Vocabulary vocabulary;
    for (const std::string_view keyword : keywordTable())
        vocabulary.add(vocabulary.m_keywordList, InKeywordList, keyword);
    for (const std::string_view name : builtinNameTable())
        vocabulary.add(vocabulary.m_builtinNameList, InBuiltinNameList, name);
    return vocabulary;
}

void Vocabulary::appendBuiltinName(std::string_view name) {
    add(m_builtinNameList, InBuiltinNameList, name);
}

void Vocabulary::add(std::vector<std::string>& list, Membership membership, std::string_view word) {
    list.push_back(lowerText(word));
    m_index[list.back()] |= membership;
    m_longestEntry = std::max(m_longestEntry, word.size());
}

std::uint8_t Vocabulary::membershipOf(std::string_view lowerWord) const {
    const auto found = m_index.find(lowerWord);
    return found == m_index.end() ? 0 : found->second;
}

bool Vocabulary::isKeyword(std::string_view lowerWord) const {
    return (membershipOf(lowerWord) & InKeywordList) != 0;
}

bool Vocabulary::isBuiltinName(std::string_view lowerWord) const {
    return (membershipOf(lowerWord) & InBuiltinNameList) != 0;
}

WordKind Vocabulary::kindOf(std::string_view lowerWord) const {
    const std::uint8_t membership = membershipOf(lowerWord);
    if (membership & InKeywordList)
        return WordKind::Keyword;
    if (membership & InBuiltinNameList)
        return WordKind::BuiltinName;
    return WordKind::Other;
}

Vocabulary loadVocabulary(const std::string& listFile) {
    Vocabulary vocabulary = Vocabulary::builtIn();
    // A folder of that name is refused by the reader like a missing file.
    forEachLine(listFile,
                [&vocabulary](std::string_view line) { vocabulary.appendBuiltinName(line); });
    return vocabulary;
}

} // namespace quelltruhe
