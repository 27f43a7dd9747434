#include "highlight/LineHighlighter.h"

#include "highlight/HtmlEscape.h"
#include "highlight/Text.h"
#include "highlight/Vocabulary.h"

#include <array>

namespace quelltruhe {

namespace {

constexpr std::string_view stringOpen = "<span class='string'>";
constexpr std::string_view commentOpen = "<span class='comment'>";
constexpr std::string_view constOpen = "<span class='const'>";
constexpr std::string_view keywordOpen = "<span class='keyword'>";
constexpr std::string_view builtinOpen = "<span class='pbword'>";
constexpr std::string_view spanClose = "</span>";

enum class CharClass : unsigned char { Ordinary, Separator, Semicolon, Quote, Hash };

constexpr std::array<CharClass, 256> charClasses = [] {
    std::array<CharClass, 256> classes{};
    for (const char c : std::string_view("+-*/(),|.=!& %"))
        classes[static_cast<unsigned char>(c)] = CharClass::Separator;
    classes[';'] = CharClass::Semicolon;
    classes['"'] = CharClass::Quote;
    classes['#'] = CharClass::Hash;
    return classes;
}();

CharClass classOf(char c) {
    return charClasses[static_cast<unsigned char>(c)];
}

// The semicolon is one of the separators; it only gets its own class because it may start a
// comment.
bool isSeparator(char c) {
    const CharClass charClass = classOf(c);
    return charClass == CharClass::Separator || charClass == CharClass::Semicolon;
}

struct Scratch {
    std::string escaped;
    std::string word;
};

// One pass over the escaped line. Where the in-place scan inserts a span, this copies the text
// up to there and appends the span; the text after the scan position is never touched, so
// positions in `m_text` stand for positions in the line being built.
class LineScan {
  public:
    LineScan(std::string_view text, std::string& out, const Vocabulary& vocabulary,
             std::string& word)
        : m_text(text), m_out(out), m_vocabulary(vocabulary), m_word(word) {}

    void run() {
        const std::size_t length = m_text.size();
        std::size_t at = 0;
        while (at < length) {
            switch (classOf(m_text[at])) {
            case CharClass::Quote:
                at = markString(at);
                break;
            case CharClass::Semicolon:
                at = endsEntity(at) ? at + 1 : markComment(at);
                break;
            case CharClass::Hash:
                at = markConstant(at);
                break;
            case CharClass::Separator:
                at = endWord(at, at);
                break;
            case CharClass::Ordinary:
                at = at + 1 == length ? endWord(at, at + 1) : ordinary(at);
                break;
            }
        }
        copyUpTo(length);
    }

  private:
    std::size_t ordinary(std::size_t at) {
        m_inWord = true;
        return at + 1;
    }

    // Puts `tag` into the line before the character at `at`.
    void insertAt(std::size_t at, std::string_view tag) {
        copyUpTo(at);
        m_out.append(tag);
    }

    std::size_t markString(std::size_t at) {
        insertAt(at, stringOpen);
        const std::size_t quote = m_text.find('"', at + 1);
        const std::size_t end = quote == std::string_view::npos ? m_text.size() : quote + 1;
        insertAt(end, spanClose);
        m_wordOpen = false;
        return end;
    }

    // A line from the reader holds no carriage return, but one given by a caller ends the
    // comment.
    std::size_t markComment(std::size_t at) {
        insertAt(at, commentOpen);
        const std::size_t end = std::min(m_text.find('\r', at + 1), m_text.size());
        insertAt(end, spanClose);
        m_wordOpen = false;
        return end;
    }

    std::size_t markConstant(std::size_t at) {
        insertAt(at, constOpen);
        std::size_t end = at + 1;
        while (end < m_text.size() && !isSeparator(m_text[end]))
            ++end;
        insertAt(end, spanClose);
        m_wordOpen = false;
        return end;
    }

    // The ";" of "&amp;", "&lt;" or "&gt;" made by escaping. Checking the escaped text is enough:
    // every span ends in ">", which none of the three holds, and none can stand between their
    // letters, so the built line matches here exactly when the escaped text does.
    bool endsEntity(std::size_t at) const {
        const std::string_view before = m_text.substr(0, at);
        return before.ends_with("&amp") || before.ends_with("&lt") || before.ends_with("&gt");
    }

    // `at` is a separator, or the last character of the line; the word ends before `wordEnd`.
    std::size_t endWord(std::size_t at, std::size_t wordEnd) {
        if (!m_wordOpen || !m_inWord) {
            m_wordStart = at + 1;
            m_wordOpen = true;
            m_inWord = false;
            return at + 1;
        }
        markWord(m_wordStart, wordEnd);
        // Skips the whole separator run, semicolons included; the scan resumes on its last one,
        // which opens the next word.
        std::size_t runEnd = wordEnd;
        while (runEnd + 1 < m_text.size() && isSeparator(m_text[runEnd + 1]))
            ++runEnd;
        m_wordStart = runEnd;
        m_inWord = false;
        return runEnd;
    }

    void markWord(std::size_t start, std::size_t end) {
        const std::string_view word = m_text.substr(start, end - start);
        if (word.size() > m_vocabulary.longestEntry())
            return;
        m_word.resize(word.size());
        for (std::size_t i = 0; i < word.size(); ++i)
            m_word[i] = lowerChar(word[i]);
        const WordKind kind = m_vocabulary.kindOf(m_word);
        if (kind == WordKind::Other)
            return;
        insertAt(start, kind == WordKind::Keyword ? keywordOpen : builtinOpen);
        insertAt(end, spanClose);
    }

    // Double quotes become "&quot;" only after the scan, as they go out. The next quote is
    // remembered, so that a long line is not searched again on every copy.
    void copyUpTo(std::size_t end) {
        while (m_nextQuote < end) {
            m_out.append(m_text.substr(m_copied, m_nextQuote - m_copied));
            m_out.append("&quot;");
            m_copied = m_nextQuote + 1;
            m_nextQuote = m_text.find('"', m_copied);
        }
        if (m_copied < end) {
            m_out.append(m_text.substr(m_copied, end - m_copied));
            m_copied = end;
        }
    }

    std::string_view m_text;
    std::string& m_out;
    const Vocabulary& m_vocabulary;
    std::string& m_word;
    std::size_t m_copied = 0;
    std::size_t m_nextQuote = m_text.find('"');
    std::size_t m_wordStart = 0;
    bool m_wordOpen = true;
    bool m_inWord = false;
};

} // namespace

void appendHighlightedLine(std::string& out, std::string_view line, const Vocabulary& vocabulary) {
    thread_local Scratch scratch;
    scratch.escaped.clear();
    appendEscaped(scratch.escaped, line, Tabs::Expand);
    LineScan(scratch.escaped, out, vocabulary, scratch.word).run();
}

std::string highlightLine(std::string_view line, const Vocabulary& vocabulary) {
    std::string out;
    out.reserve(line.size() + line.size() / 2);
    appendHighlightedLine(out, line, vocabulary);
    return out;
}

} // namespace quelltruhe
