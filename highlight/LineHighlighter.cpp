#include "highlight/LineHighlighter.h"

#include "highlight/AppendBuffer.h"
#include "highlight/ByteMasks.h"
#include "highlight/HtmlEscape.h"
#include "highlight/LinePadding.h"
#include "highlight/PaddedLineHighlighter.h"
#include "highlight/SourceBytes.h"
#include "highlight/Vocabulary.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quelltruhe {

namespace {

// Markup kept with room after it, so that it is copied in blocks like the line.
struct Markup {
    constexpr Markup(std::string_view text) : length(text.size()) {
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes[i] = text[i];
    }
    char bytes[48] = {};
    std::size_t length;
};

constexpr Markup stringOpen{"<span class='string'>"};
constexpr Markup commentOpen{"<span class='comment'>"};
constexpr Markup constOpen{"<span class='const'>"};
constexpr Markup keywordOpen{"<span class='keyword'>"};
constexpr Markup builtinOpen{"<span class='pbword'>"};
constexpr Markup spanClose{"</span>"};
constexpr Markup quoteEntity{"&quot;"};
constexpr Markup ampersandEntity{escapeOf('&', Tabs::Expand)};
constexpr Markup lessEntity{escapeOf('<', Tabs::Expand)};
constexpr Markup greaterEntity{escapeOf('>', Tabs::Expand)};
constexpr Markup expandedTab{escapeOf('\t', Tabs::Expand)};

// Room for a block of tabs, and for copying it in blocks of 32.
constexpr std::array<char, 64 * 4 + 16> spaces = [] {
    std::array<char, 64 * 4 + 16> text{};
    text.fill(' ');
    return text;
}();

// What an escaped byte, a tab or a double quote becomes in the page.
const Markup& replacementOf(char c) {
    switch (c) {
    case '&':
        return ampersandEntity;
    case '<':
        return lessEntity;
    case '>':
        return greaterEntity;
    case '\t':
        return expandedTab;
    default:
        return quoteEntity;
    }
}

constexpr std::size_t none = std::string_view::npos;

std::uint64_t bitsBelow(std::size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

std::uint64_t specials(const ByteMasks& masks) {
    return masks.special;
}
// Escapes, tabs and double quotes, which are replaced inside spans, with ";" and "#" as well,
// which the caller passes over.
std::uint64_t mayBeReplaced(const ByteMasks& masks) {
    return masks.escape | masks.tab | masks.opener;
}

// Takes part in the word that follows: an ordinary byte, or the letters of an entity.
bool continuesWord(ByteClass c) {
    return c == ByteClass::Ordinary || c == ByteClass::Escape;
}

// The scan of one line, run over the places where something can happen: the ends of words (a
// separator after a word's byte) and the bytes that are more than separators (tabs, "&", "<",
// ">", ";", double quotes, "#"). Everything between them goes to the page as it stands, copied
// in one piece when the next tag or replacement is due.
class LineScan {
  public:
    LineScan(std::string_view line, AppendBuffer& out, const Vocabulary& vocabulary)
        : m_line(line), m_out(out), m_vocabulary(vocabulary) {}

    void run() {
        if (m_line.empty())
            return;
        loadBlock(0, false);
        for (;;) {
            if (m_pending != 0) {
                handleEvent(m_base + static_cast<std::size_t>(std::countr_zero(m_pending)));
                continue;
            }
            if (m_reachedEnd || m_base + 64 >= m_line.size())
                break;
            if (m_masks.special != 0)
                m_afterLastSpecial =
                    m_base + 64 - static_cast<std::size_t>(std::countl_zero(m_masks.special));
            loadBlock(m_base + 64, (m_continuesWord >> 63) != 0);
        }
        if (!m_reachedEnd)
            endLastWord();
        copyUpTo(m_line.size());
    }

  private:
    void loadBlock(std::size_t base, bool previousContinuesWord) {
        m_base = base;
        m_masks = masksAt(base);
        m_continuesWord = ~m_masks.special | m_masks.escape;
        const std::uint64_t wordBoundary = m_masks.special & ~m_masks.opener;
        m_wordEnds = wordBoundary & ((m_continuesWord << 1) | (previousContinuesWord ? 1 : 0));
        m_pending = m_wordEnds | m_masks.escape | m_masks.opener | m_masks.tab;
    }

    void handleEvent(std::size_t at) {
        const std::uint64_t bit = std::uint64_t{1} << (at - m_base);
        m_pending &= ~bit;
        if (m_wordEnds & bit)
            endWord(at);
        if ((m_masks.escape | m_masks.opener | m_masks.tab) & bit)
            skipTo(markByte(at));
    }

    // Continues after a string, comment or constant; what happened inside it is no event.
    void skipTo(std::size_t at) {
        if (at >= m_line.size()) {
            m_pending = 0;
            m_reachedEnd = true;
            return;
        }
        if (at >= m_base + 64) {
            // The byte before `at` is special or ends a span, so no word can start before it.
            const std::size_t base = at & ~std::size_t{63};
            loadBlock(base, continuesWord(byteClassOf(m_line[base - 1])));
            m_afterLastSpecial = at;
        }
        m_pending &= ~bitsBelow(at - m_base);
    }

    ByteMasks masksAt(std::size_t base) const {
        return byteMasks(m_line.data() + base, std::min<std::size_t>(64, m_line.size() - base));
    }

    // A span that runs into the next block asks for its masks more than once.
    const ByteMasks& masksOf(std::size_t base) const {
        if (base == m_base)
            return m_masks;
        if (base != m_otherBase) {
            m_otherBase = base;
            m_otherMasks = masksAt(base);
        }
        return m_otherMasks;
    }

    // The first byte at or after `from`, before `to`, whose bit `select` sets; `to` if none.
    template <typename Select>
    std::size_t nextMarked(std::size_t from, std::size_t to, Select select) const {
        while (from < to) {
            const std::size_t base = from & ~std::size_t{63};
            const std::uint64_t bits = select(masksOf(base)) & ~bitsBelow(from - base);
            if (bits != 0)
                return std::min(to, base + static_cast<std::size_t>(std::countr_zero(bits)));
            from = base + 64;
        }
        return to;
    }

    // Where the word ending before `end` began: after the last special byte, but never before
    // the end of the last span.
    std::size_t wordStart(std::size_t end) const {
        const std::uint64_t below = m_masks.special & bitsBelow(end - m_base);
        const std::size_t start =
            below != 0 ? m_base + 64 - static_cast<std::size_t>(std::countl_zero(below))
                       : m_afterLastSpecial;
        return m_spanEnd == none ? start : std::max(start, m_spanEnd);
    }

    // A word directly after a span is never looked up, as no separator has opened it. One that
    // is looked up lets the scan step over the separator run after it.
    void endWord(std::size_t end) {
        const std::size_t start = wordStart(end);
        if (start == m_spanEnd)
            return;
        lookUpWord(start, end);
        m_lastLookUpEnd = end;
    }

    // The line's last byte ends a word like a separator, though only a word that had begun
    // before it: a one-character word there is never looked up.
    void endLastWord() {
        const std::size_t end = m_line.size();
        if (end < 2 || byteClassOf(m_line[end - 1]) != ByteClass::Ordinary ||
            !continuesWord(byteClassOf(m_line[end - 2])))
            return;
        const std::size_t start = wordStart(end);
        if (start != m_spanEnd)
            lookUpWord(start, end);
    }

    // The scan steps over the separator run after a looked-up word and looks at the run's last
    // separator only, so a ";" inside such a run starts no comment. The run is measured when a
    // ";" asks, once per word, so that looking up a word need not measure the run behind it.
    bool insideRunAfterWord(std::size_t semicolon) {
        if (m_lastLookUpEnd == none)
            return false;
        if (m_runMeasuredFor != m_lastLookUpEnd) {
            m_runLast = lastOfRun(m_lastLookUpEnd);
            m_runMeasuredFor = m_lastLookUpEnd;
        }
        return semicolon < m_runLast;
    }

    // The last separator of the run that begins at `at`.
    std::size_t lastOfRun(std::size_t at) const {
        if (byteClassOf(m_line[at]) == ByteClass::Escape)
            return at;
        std::size_t last = at;
        while (last + 1 < m_line.size() && isPlainSeparator(byteClassOf(m_line[last + 1])))
            ++last;
        if (last + 1 < m_line.size() && byteClassOf(m_line[last + 1]) == ByteClass::Escape)
            ++last;
        return last;
    }

    void lookUpWord(std::size_t start, std::size_t end) {
        const bool afterEntity = m_entityAt != none && start == m_entityAt + 1;
        const WordKind kind =
            afterEntity ? kindAfterEntity(start, end)
                        : m_vocabulary.kindOfPaddedWord(m_line.substr(start, end - start));
        if (kind == WordKind::Other)
            return;
        const Markup& open = kind == WordKind::Keyword ? keywordOpen : builtinOpen;
        if (afterEntity) {
            m_out.insert(m_entityOut, std::string_view(open.bytes, open.length));
        } else {
            copyUpTo(start);
            write(open);
        }
        copyUpTo(end);
        write(spanClose);
    }

    // The word is the entity's letters and ";" and then the line from `start` to `end`.
    WordKind kindAfterEntity(std::size_t start, std::size_t end) const {
        const std::size_t length = m_entityTail.size() + (end - start);
        if (length > WordIndex::keyLength)
            return m_vocabulary.kindOfWord(std::string(m_entityTail) +=
                                           m_line.substr(start, end - start));
        char word[WordIndex::keyLength + linePadding] = {};
        m_entityTail.copy(word, m_entityTail.size());
        m_line.copy(word + m_entityTail.size(), end - start, start);
        return m_vocabulary.kindOfPaddedWord(std::string_view(word, length));
    }

    // Returns where the scan goes on. Asks the masks first, in the order of how often the bytes
    // come, which the branch predictor copes with better than a jump table.
    std::size_t markByte(std::size_t at) {
        const std::uint64_t bit = std::uint64_t{1} << (at - m_base);
        if (m_masks.tab & bit)
            return markTabs(at);
        if (m_masks.escape & bit) {
            markEntity(at);
            return at + 1;
        }
        const char c = m_line[at];
        if (c == '"')
            return markString(at);
        if (c == '#')
            return markConstant(at);
        return insideRunAfterWord(at) ? at + 1 : markComment(at);
    }

    // The tabs from `at` on in this block at once, as indentation comes in runs of them. Only the
    // first of a run can end a word, and that has been seen to.
    std::size_t markTabs(std::size_t at) {
        const auto count = static_cast<std::size_t>(std::countr_one(m_masks.tab >> (at - m_base)));
        copyUpTo(at);
        m_out.appendPadded(spaces.data(), count * expandedTab.length);
        m_copied = at + count;
        return at + count;
    }

    // The entity's letters belong to the word that follows its "&"; should that word be marked,
    // its tag goes in between.
    void markEntity(std::size_t at) {
        copyUpTo(at);
        const Markup& entity = replacementOf(m_line[at]);
        m_out.append(entity.bytes[0]);
        m_entityAt = at;
        m_entityOut = m_out.size();
        m_entityTail = std::string_view(entity.bytes + 1, entity.length - 1);
        m_out.appendPadded(m_entityTail.data(), m_entityTail.size());
        m_copied = at + 1;
    }

    // A string runs to the next double quote, or to the end of the line.
    std::size_t markString(std::size_t at) {
        copyUpTo(at);
        write(stringOpen);
        write(quoteEntity);
        return endSpan(writeText(at + 1, m_line.size(), Stop::AfterQuote));
    }

    // A constant runs to the next separator; letters, digits, "_", "$", quotes and "#" belong
    // to it.
    std::size_t markConstant(std::size_t at) {
        copyUpTo(at);
        write(constOpen);
        std::size_t copied = at;
        std::size_t end = m_line.size();
        for (std::size_t next = nextMarked(at + 1, end, specials); next < end;
             next = nextMarked(next + 1, end, specials)) {
            const ByteClass byteClass = byteClassOf(m_line[next]);
            if (beginsWithSeparator(byteClass)) {
                end = next;
                break;
            }
            if (byteClass == ByteClass::Quote) {
                copyText(copied, next);
                write(quoteEntity);
                copied = next + 1;
            }
        }
        copyText(copied, end);
        return endSpan(end);
    }

    // A comment runs to the end of the line. A line from the reader holds no carriage return,
    // but one given by a caller ends the comment.
    std::size_t markComment(std::size_t at) {
        const std::size_t end = std::min(m_line.find('\r', at + 1), m_line.size());
        copyUpTo(at);
        write(commentOpen);
        return endSpan(writeText(at, end, Stop::AtEnd));
    }

    enum class Stop { AtEnd, AfterQuote };

    // Writes the line from `start` to `end` as the text of a span, escapes, tabs and double
    // quotes replaced, in one walk over the masks; returns where it stopped.
    std::size_t writeText(std::size_t start, std::size_t end, Stop stop) {
        std::size_t copied = start;
        for (std::size_t next = nextMarked(start, end, mayBeReplaced); next < end;
             next = nextMarked(next + 1, end, mayBeReplaced)) {
            const ByteClass byteClass = byteClassOf(m_line[next]);
            if (byteClass == ByteClass::Semicolon || byteClass == ByteClass::Hash)
                continue;
            copyText(copied, next);
            write(replacementOf(m_line[next]));
            copied = next + 1;
            if (stop == Stop::AfterQuote && byteClass == ByteClass::Quote)
                return copied;
        }
        copyText(copied, end);
        return end;
    }

    std::size_t endSpan(std::size_t end) {
        write(spanClose);
        m_copied = end;
        m_spanEnd = end;
        return end;
    }

    void write(const Markup& markup) { m_out.appendPadded(markup.bytes, markup.length); }

    // Between events there is nothing to replace.
    void copyUpTo(std::size_t end) {
        m_out.appendPadded(m_line.data() + m_copied, end - m_copied);
        m_copied = end;
    }

    void copyText(std::size_t start, std::size_t end) {
        m_out.appendPadded(m_line.data() + start, end - start);
    }

    std::string_view m_line;
    AppendBuffer& m_out;
    const Vocabulary& m_vocabulary;
    std::size_t m_copied = 0; // the line is on the page up to here

    // The block of 64 bytes the events come from.
    std::size_t m_base = 0;
    ByteMasks m_masks;
    std::uint64_t m_continuesWord = 0;
    std::uint64_t m_wordEnds = 0;
    std::uint64_t m_pending = 0;
    std::size_t m_afterLastSpecial = 0; // of the blocks before
    bool m_reachedEnd = false;          // a span or the last tab took the rest of the line
    mutable std::size_t m_otherBase = none;
    mutable ByteMasks m_otherMasks;

    std::size_t m_spanEnd = none;       // just after the last string, comment or constant
    std::size_t m_lastLookUpEnd = none; // the separator that ended the last looked-up word
    std::size_t m_runMeasuredFor = none;
    std::size_t m_runLast = 0; // the last separator of the run that begins there
    std::size_t m_entityAt = none;
    std::size_t m_entityOut = 0;
    std::string_view m_entityTail;
};

} // namespace

void appendHighlightedPaddedLine(AppendBuffer& out, std::string_view line,
                                 const Vocabulary& vocabulary) {
    LineScan(line, out, vocabulary).run();
}

void appendHighlightedLine(std::string& out, std::string_view line, const Vocabulary& vocabulary) {
    // Kept from call to call, so that a run of short lines allocates it once.
    thread_local std::string padded;
    padded.assign(line);
    padded.resize(line.size() + linePadding);
    AppendBuffer buffer(out, 3 * line.size() + 64);
    appendHighlightedPaddedLine(buffer, std::string_view(padded).substr(0, line.size()),
                                vocabulary);
}

std::string highlightLine(std::string_view line, const Vocabulary& vocabulary) {
    std::string out;
    appendHighlightedLine(out, line, vocabulary);
    return out;
}

} // namespace quelltruhe
