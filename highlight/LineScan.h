#pragma once
// The one scan of a line behind highlightLine and lineSpans. It finds where spans begin and end
// and hands the line to a sink in order: the bytes that stay as they are, the bytes that are
// replaced, and the span boundaries. The page's sink writes HTML; the span recorder keeps only
// the boundaries, and the compiler drops the rest for it.
//
// A sink has:
//   copy(bytes, length)       bytes of the line that go to the page as they stand; `bytes` is
//                             readable up to a multiple of 32 past `length` (32 at least)
//   replaced(c)               the tab, "&", "<", ">" or double quote `c` inside a span
//   tabs(count)               `count` tabs of indentation outside spans
//   entity(at, c)             the "&", "<" or ">" at `at`, outside spans
//   open(spanClass, at)       a span begins at `at`
//   openAfterEntity(spanClass) a span begins after the "&" of the last entity
//   close(at)                 the span ends before `at`
//   word(spanClass, line, copied, start, end)
//                             the text from `copied` to `start` as it stands, then the span of
//                             a keyword or built-in name from `start` to `end`; the offsets
//                             count from `line`, which is readable as for copy
//   lineEnd()                 a line of a run has ended (for runs only)
// A sink is copied into the scan and assigned back when it is done, so that the compiler can keep
// its state in registers: it holds pointers rather than references.
//
// The scan takes one line, or a run of whole lines from a file, each ended by its line end (LF,
// CR, CR LF or a zero byte); a run is scanned in one pass, its line ends being events like the
// others, so that short lines share the blocks of masks and pay no set-up of their own.
//
// The scan runs over the places where something can happen: the ends of words (a separator
// after a word's byte) and the bytes that are more than separators (tabs, "&", "<", ">", ";",
// double quotes, "#"). Everything between them goes to the sink in one piece when the next tag
// or replacement is due.

#include "highlight/ByteMasks.h"
#include "highlight/HtmlEscape.h"
#include "highlight/LinePadding.h"
#include "highlight/LineSpans.h"
#include "highlight/SourceBytes.h"
#include "highlight/Vocabulary.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <utility>

namespace quelltruhe::lineScan {

inline constexpr std::size_t none = std::string_view::npos;

// What the scan reads past a line's end: a word there is looked up as a whole key, and pieces of
// the line go to the sink with the 32 bytes after them.
static_assert(linePadding >= WordIndex::keyLength);
static_assert(linePadding >= 32);

// The two ways of making masks; the scan is built for each, so that they inline into it.
struct PortableMasks {
    static ByteMasks of(const char* block, std::size_t length) { return byteMasks(block, length); }
};

#if defined(__x86_64__)
struct Avx2Masks {
    [[gnu::target("avx2")]] static ByteMasks of(const char* block, std::size_t length) {
        return byteMasksAvx2(block, length);
    }
};
struct Avx512Masks {
    [[gnu::target(QUELLTRUHE_AVX512_TARGET)]] static ByteMasks of(const char* block,
                                                                  std::size_t length) {
        return byteMasksAvx512(block, length);
    }
};
#endif

inline std::uint64_t specials(const ByteMasks& masks) {
    return masks.special;
}
// Escapes, tabs and double quotes, which are replaced inside spans, with ";" and "#" as well,
// which the caller passes over.
inline std::uint64_t mayBeReplaced(const ByteMasks& masks) {
    return masks.escape | masks.tab | masks.opener;
}

// Takes part in the word that follows: an ordinary byte, or the letters of an entity.
constexpr bool continuesWord(ByteClass c) {
    return c == ByteClass::Ordinary || c == ByteClass::Escape;
}

// One line, in which a carriage return is an ordinary byte that only ends a comment, or a run of
// whole lines.
enum class Scope { Line, Run };

template <typename Sink, typename Masks, Scope scope> class LineScan {
  public:
    // `line` is followed by linePadding readable bytes. The scan works on a copy of `sink`,
    // which the compiler can keep in registers, and returns it from run.
    LineScan(std::string_view line, const Sink& sink, const Vocabulary& vocabulary)
        : m_line(line), m_sink(sink), m_vocabulary(vocabulary) {}

    Sink run() {
        scanAll();
        return std::move(m_sink);
    }

  private:
    void scanAll() {
        if (m_line.empty())
            return;
        loadBlock(0, false);
        for (;;) {
            if (m_pending != 0) {
                handleEvent(m_base + static_cast<std::size_t>(std::countr_zero(m_pending)));
                continue;
            }
            if (m_reachedEnd || m_base + maskBlock >= m_line.size())
                break;
            if (m_masks.special != 0)
                m_afterLastSpecial = m_base + maskBlock -
                                     static_cast<std::size_t>(std::countl_zero(m_masks.special));
            loadBlock(m_base + maskBlock, (m_continuesWord >> (maskBlock - 1)) != 0);
        }
        // A run ends with a line end, which has handed everything over.
        if constexpr (scope == Scope::Line) {
            if (!m_reachedEnd)
                endLastWord(m_line.size());
            copyUpTo(m_line.size());
        }
    }

    static std::size_t blockOf(std::size_t at) { return at & ~(maskBlock - 1); }

    // In a run, a line end is special, so that no word reaches over it, but ends no word: the
    // line's last word is seen to at the line end.
    void loadBlock(std::size_t base, bool previousContinuesWord) {
        m_base = base;
        m_masks = masksAt(base);
        const std::uint64_t lineEnds = scope == Scope::Run ? m_masks.lineEnd : 0;
        m_masks.special |= lineEnds;
        m_continuesWord = ~m_masks.special | m_masks.escape;
        const std::uint64_t wordBoundary = m_masks.special & ~m_masks.opener & ~lineEnds;
        m_wordEnds = wordBoundary & ((m_continuesWord << 1) | (previousContinuesWord ? 1 : 0));
        m_marked = m_masks.escape | m_masks.opener | m_masks.tab;
        m_pending = m_wordEnds | m_marked | lineEnds;
    }

    void handleEvent(std::size_t at) {
        const std::uint64_t bit = std::uint64_t{1} << (at - m_base);
        m_pending &= ~bit;
        if (m_wordEnds & bit)
            endWord(at);
        if (m_marked & bit)
            skipTo(markByte(at));
        else if constexpr (scope == Scope::Run) {
            if (m_masks.lineEnd & bit)
                endLine(at);
        }
    }

    // The line ends before `end`; the next begins after its line end.
    void endLine(std::size_t end) {
        endLastWord(end);
        copyUpTo(end);
        m_sink.lineEnd();
        const std::size_t next = nextLineStart(m_line, end);
        m_copied = next;
        m_lineStart = next;
        m_lineEnd = none;
        // The positions kept of the line before (its last span, word and entity) all lie before
        // its line end, where no word of this line can begin, so they need no clearing.
        if (next >= m_line.size()) {
            m_pending = 0;
            m_reachedEnd = true;
            return;
        }
        if (next >= m_base + maskBlock) {
            loadBlock(blockOf(next), false);
            m_afterLastSpecial = next;
        }
        m_pending &= ~bitsBelow(next - m_base);
    }

    // Where the line that `at` is in ends: the next line end of a run, found when a span needs
    // it, or the end of a line on its own.
    std::size_t lineEndAfter(std::size_t at) {
        if constexpr (scope == Scope::Line) {
            return m_line.size();
        } else {
            if (m_lineEnd == none)
                m_lineEnd = nextMarked(at, m_line.size(),
                                       [](const ByteMasks& masks) { return masks.lineEnd; });
            return m_lineEnd;
        }
    }

    // Continues after a string, comment or constant; what happened inside it is no event. In a
    // run they end at their line's end at the latest, whose event is still to come.
    void skipTo(std::size_t at) {
        if (scope == Scope::Line && at >= m_line.size()) {
            m_pending = 0;
            m_reachedEnd = true;
            return;
        }
        if (at >= m_base + maskBlock) {
            // The byte before `at` is special or ends a span, so no word can start before it.
            const std::size_t base = blockOf(at);
            loadBlock(base, continuesWord(byteClassOf(m_line[base - 1])));
            m_afterLastSpecial = at;
        }
        m_pending &= ~bitsBelow(at - m_base);
    }

    ByteMasks masksAt(std::size_t base) const {
        return Masks::of(m_line.data() + base, std::min(maskBlock, m_line.size() - base));
    }

    // A span that runs into the next block asks for its masks more than once. By value: handing
    // out a reference to one member or the other made the compiler keep the whole scan's state
    // in memory, where each event stored and reloaded it, rather than in registers.
    ByteMasks masksOf(std::size_t base) const {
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
            const std::size_t base = blockOf(from);
            const std::uint64_t bits = select(masksOf(base)) & ~bitsBelow(from - base);
            if (bits != 0)
                return std::min(to, base + static_cast<std::size_t>(std::countr_zero(bits)));
            from = base + maskBlock;
        }
        return to;
    }

    // Where the word ending before `end` began: after the last special byte, but never before
    // the end of the last span.
    std::size_t wordStart(std::size_t end) const {
        const std::uint64_t below = m_masks.special & bitsBelow(end - m_base);
        const std::size_t start =
            below != 0 ? m_base + maskBlock - static_cast<std::size_t>(std::countl_zero(below))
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
    void endLastWord(std::size_t end) {
        if (end - m_lineStart < 2 || byteClassOf(m_line[end - 1]) != ByteClass::Ordinary ||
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
        const SpanClass spanClass =
            kind == WordKind::Keyword ? SpanClass::Keyword : SpanClass::BuiltinName;
        if (!afterEntity) {
            // In one call, which the page's sink writes in one go.
            m_sink.word(spanClass, m_line.data(), m_copied, start, end);
            m_copied = end;
            return;
        }
        m_sink.openAfterEntity(spanClass);
        copyUpTo(end);
        m_sink.close(end);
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
        m_sink.tabs(count);
        m_copied = at + count;
        return at + count;
    }

    // The entity's letters belong to the word that follows its "&"; should that word be marked,
    // its tag goes in between.
    void markEntity(std::size_t at) {
        copyUpTo(at);
        m_sink.entity(at, m_line[at]);
        m_entityAt = at;
        m_entityTail = escapeOf(m_line[at], Tabs::Expand).substr(1);
        m_copied = at + 1;
    }

    // A string runs to the next double quote, or to the end of the line.
    std::size_t markString(std::size_t at) {
        copyUpTo(at);
        m_sink.open(SpanClass::String, at);
        m_sink.replaced('"');
        return endSpan(writeText(at + 1, lineEndAfter(at), Stop::AfterQuote));
    }

    // A constant runs to the next separator; letters, digits, "_", "$", quotes and "#" belong
    // to it.
    std::size_t markConstant(std::size_t at) {
        copyUpTo(at);
        m_sink.open(SpanClass::Constant, at);
        std::size_t copied = at;
        std::size_t end = lineEndAfter(at);
        for (std::size_t next = nextMarked(at + 1, end, specials); next < end;
             next = nextMarked(next + 1, end, specials)) {
            const ByteClass byteClass = byteClassOf(m_line[next]);
            if (beginsWithSeparator(byteClass)) {
                end = next;
                break;
            }
            if (byteClass == ByteClass::Quote) {
                copyText(copied, next);
                m_sink.replaced('"');
                copied = next + 1;
            }
        }
        copyText(copied, end);
        return endSpan(end);
    }

    // A comment runs to the end of the line. A line on its own holds no carriage return when it
    // comes from the reader, but one given by a caller ends the comment.
    std::size_t markComment(std::size_t at) {
        const std::size_t end = scope == Scope::Line
                                    ? std::min(m_line.find('\r', at + 1), m_line.size())
                                    : lineEndAfter(at);
        copyUpTo(at);
        m_sink.open(SpanClass::Comment, at);
        return endSpan(writeText(at, end, Stop::AtEnd));
    }

    enum class Stop { AtEnd, AfterQuote };

    // Hands the line from `start` to `end` on as the text of a span, escapes, tabs and double
    // quotes replaced, in one walk over the masks; returns where it stopped.
    std::size_t writeText(std::size_t start, std::size_t end, Stop stop) {
        std::size_t copied = start;
        for (std::size_t next = nextMarked(start, end, mayBeReplaced); next < end;
             next = nextMarked(next + 1, end, mayBeReplaced)) {
            const ByteClass byteClass = byteClassOf(m_line[next]);
            if (byteClass == ByteClass::Semicolon || byteClass == ByteClass::Hash)
                continue;
            copyText(copied, next);
            m_sink.replaced(m_line[next]);
            copied = next + 1;
            if (stop == Stop::AfterQuote && byteClass == ByteClass::Quote)
                return copied;
        }
        copyText(copied, end);
        return end;
    }

    std::size_t endSpan(std::size_t end) {
        m_sink.close(end);
        m_copied = end;
        m_spanEnd = end;
        return end;
    }

    // Between events there is nothing to replace.
    void copyUpTo(std::size_t end) {
        m_sink.copy(m_line.data() + m_copied, end - m_copied);
        m_copied = end;
    }

    void copyText(std::size_t start, std::size_t end) {
        m_sink.copy(m_line.data() + start, end - start);
    }

    std::string_view m_line; // or the run
    Sink m_sink;
    const Vocabulary& m_vocabulary;
    std::size_t m_copied = 0; // the line is with the sink up to here
    std::size_t m_lineStart = 0;
    std::size_t m_lineEnd = none; // of a run's line, once a span has asked

    // The block the events come from.
    std::size_t m_base = 0;
    ByteMasks m_masks;
    std::uint64_t m_continuesWord = 0;
    std::uint64_t m_wordEnds = 0;
    std::uint64_t m_marked = 0; // bytes that markByte sees to
    std::uint64_t m_pending = 0;
    std::size_t m_afterLastSpecial = 0; // of the blocks before
    bool m_reachedEnd = false; // a span or the last tab took the rest of the line, or the run ended
    mutable std::size_t m_otherBase = none;
    mutable ByteMasks m_otherMasks;

    std::size_t m_spanEnd = none;       // just after the last string, comment or constant
    std::size_t m_lastLookUpEnd = none; // the separator that ended the last looked-up word
    std::size_t m_runMeasuredFor = none;
    std::size_t m_runLast = 0; // the last separator of the run that begins there
    std::size_t m_entityAt = none;
    std::string_view m_entityTail;
};

// Runs the scan with the masks the processor is best at. Each form is flattened into one
// function, so that its masks inline into it and no AVX2 or AVX-512 code runs outside.
template <Scope scope, typename Sink>
[[gnu::flatten]] void scanPortable(std::string_view text, Sink& sink,
                                   const Vocabulary& vocabulary) {
    sink = LineScan<Sink, PortableMasks, scope>(text, sink, vocabulary).run();
}

#if defined(__x86_64__)
template <Scope scope, typename Sink>
[[gnu::target("avx2"), gnu::flatten]] void scanAvx2(std::string_view text, Sink& sink,
                                                    const Vocabulary& vocabulary) {
    sink = LineScan<Sink, Avx2Masks, scope>(text, sink, vocabulary).run();
}

template <Scope scope, typename Sink>
[[gnu::target(QUELLTRUHE_AVX512_TARGET), gnu::flatten]] void
scanAvx512(std::string_view text, Sink& sink, const Vocabulary& vocabulary) {
    sink = LineScan<Sink, Avx512Masks, scope>(text, sink, vocabulary).run();
}
#endif

template <Scope scope, typename Sink>
void scan(std::string_view text, Sink& sink, const Vocabulary& vocabulary) {
#if defined(__x86_64__)
    if (processorHasAvx512())
        return scanAvx512<scope>(text, sink, vocabulary);
    if (processorHasAvx2())
        return scanAvx2<scope>(text, sink, vocabulary);
#endif
    scanPortable<scope>(text, sink, vocabulary);
}

// `line` is followed by linePadding readable bytes.
template <typename Sink>
void scanLine(std::string_view line, Sink& sink, const Vocabulary& vocabulary) {
    scan<Scope::Line>(line, sink, vocabulary);
}

// `run` holds whole lines, the last byte a line end, and is followed by linePadding readable
// bytes.
template <typename Sink>
void scanRun(std::string_view run, Sink& sink, const Vocabulary& vocabulary) {
    scan<Scope::Run>(run, sink, vocabulary);
}

} // namespace quelltruhe::lineScan
