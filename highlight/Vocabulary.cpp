#include "highlight/Vocabulary.h"

#include "highlight/LineReader.h"
#include "highlight/SourceDecoding.h"
#include "highlight/Text.h"
#include "highlight/VocabularyTables.h"

#include <algorithm>

namespace quelltruhe {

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
    m_index.add(list.back(), membership);
    m_longestEntry = std::max(m_longestEntry, word.size());
}

// The lists hold only lower-cased words, so a word with a capital is in neither; the index
// itself would lower it.
std::uint8_t Vocabulary::membershipOf(std::string_view lowerWord) const {
    if (!std::all_of(lowerWord.begin(), lowerWord.end(), [](char c) { return c == lowerChar(c); }))
        return 0;
    return m_index.flagsOf(lowerWord);
}

bool Vocabulary::isKeyword(std::string_view lowerWord) const {
    return (membershipOf(lowerWord) & InKeywordList) != 0;
}

bool Vocabulary::isBuiltinName(std::string_view lowerWord) const {
    return (membershipOf(lowerWord) & InBuiltinNameList) != 0;
}

WordKind Vocabulary::kindOfWord(std::string_view word) const {
    if (word.size() > m_longestEntry)
        return WordKind::Other;
    return kindOf(m_index.flagsOf(word));
}

Vocabulary loadVocabulary(const std::string& listFile, std::error_code& error) {
    Vocabulary vocabulary = Vocabulary::builtIn();
    // A list saved as UTF-8 with a byte-order mark has it before the first name, which is no
    // part of that name.
    bool first = true;
    const bool read = forEachLine(
        listFile,
        [&vocabulary, &first](std::string_view line) {
            if (first && line.starts_with(utf8ByteOrderMark))
                line.remove_prefix(utf8ByteOrderMark.size());
            first = false;
            vocabulary.appendBuiltinName(line);
        },
        error);
    if (read || error == std::errc::no_such_file_or_directory || error == std::errc::is_a_directory)
        error.clear();
    return vocabulary;
}

Vocabulary loadVocabulary(const std::string& listFile) {
    std::error_code ignored; // for callers with nowhere to tell of it
    return loadVocabulary(listFile, ignored);
}

} // namespace quelltruhe
