#pragma once
// Random source lines for holding the highlighter's scans to each other.

#include "highlight/Vocabulary.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace quelltruhe {

// Lines made of pieces that steer the scan into its corners: separators and their runs, quotes,
// ";" next to escaped characters, "#", tabs, carriage returns, bytes above 0x7F, and words of the
// vocabulary in every letter case.
class RandomLines {
  public:
    explicit RandomLines(const Vocabulary& vocabulary) : m_vocabulary(vocabulary) {}

    // One line in twenty is long, so that lines run over several blocks of the scan.
    std::string next() {
        std::string line;
        const int most = pick(20) == 0 ? 400 : 24;
        const int pieces = std::uniform_int_distribution<int>(0, most)(m_random);
        for (int i = 0; i < pieces; ++i)
            appendPiece(line);
        return line;
    }

    // Lines as a file holds them, each ended by one of the line ends a file may have, so that
    // runs of them meet block boundaries at every place.
    std::string nextRun() {
        static const std::vector<std::string> ends = {"\r\n", "\n", "\r", std::string(1, '\0')};
        std::string run;
        const std::size_t lines = 1 + pick(12);
        for (std::size_t i = 0; i < lines; ++i)
            run += next() + ends[pick(ends.size())];
        return run;
    }

  private:
    void appendPiece(std::string& line) {
        static const std::vector<std::string> marks = {
            "\"", ";", "#", "&", "<", ">", "\t", "\r", "&amp;", "&lt;", "&gt", "$", "_", ":", "'"};
        static const std::string separators = "+-*/(),|.=!& %;";
        switch (std::uniform_int_distribution<int>(0, 9)(m_random)) {
        case 0:
        case 1:
            line += separators[pick(separators.size())];
            break;
        case 2:
        case 3:
            line += marks[pick(marks.size())];
            break;
        case 4:
            line += static_cast<char>(0x80 + pick(0x80));
            break;
        case 5:
        case 6:
            line += mixedCase(vocabularyWord());
            break;
        case 7:
            line += "abcxyzXYZ019"[pick(12)];
            break;
        default:
            line += ' ';
            break;
        }
    }

    const std::string& vocabularyWord() {
        const auto& keywords = m_vocabulary.keywordList();
        const auto& names = m_vocabulary.builtinNameList();
        const std::size_t index = pick(keywords.size() + names.size());
        return index < keywords.size() ? keywords[index] : names[index - keywords.size()];
    }

    std::string mixedCase(std::string word) {
        for (char& c : word) {
            if (c >= 'a' && c <= 'z' && pick(3) == 0)
                c = static_cast<char>(c - 'a' + 'A');
        }
        return word;
    }

    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }

    const Vocabulary& m_vocabulary;
    std::mt19937 m_random{20261222};
};

// The built-in vocabulary and names a "list.txt" might hold: one letter, a keyword, an empty line,
// escaped text, an accented capital, and names longer than the index keeps in its table, one of
// them after an entity (the generator puts its letters after a ">" now and then).
inline Vocabulary vocabularyForRandomLines() {
    Vocabulary vocabulary = Vocabulary::builtIn();
    for (const char* name :
         {"b", "If", "", "amp;x", "lt;B", "MyProc", "\xC4rger", "OpenWindowWithAVeryLongNameIndeed",
          "ALongNameAfterAnEntityThatRunsOn", "gt;ALongNameAfterAnEntityThatRunsOn"})
        vocabulary.appendBuiltinName(name);
    return vocabulary;
}

// A line for a failure message, bytes outside printable ASCII as \xNN.
inline std::string visible(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown;
}

} // namespace quelltruhe
