/*
 * Checks the byte ranges that lineSpans returns in two ways: against a table of hand-written
 * results, and against the fragment that highlightLine gives for the same line. For the second,
 * fragmentOf turns the ranges back into markup, so a shifted range or a wrong class shows up as
 * different text. RandomLines supplies those lines.
 */
#include "highlight/LineSpans.h"

#include "RandomLines.h"
#include "highlight/HtmlEscape.h"
#include "highlight/LineHighlighter.h"
#include "highlight/Vocabulary.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quelltruhe {

// Found by the test framework beside Span.
void PrintTo(const Span& span, std::ostream* os) {
    *os << spanClassName(span.spanClass) << " [" << span.begin << ", " << span.end << ')';
}

namespace {

struct SpansCase {
    std::string line;
    // In line order and half-open: {keyword, 1, 3} covers bytes 1 and 2.
    std::vector<Span> spans;
};

constexpr SpanClass keyword = SpanClass::Keyword;
constexpr SpanClass builtin = SpanClass::BuiltinName;
constexpr SpanClass string = SpanClass::String;
constexpr SpanClass comment = SpanClass::Comment;
constexpr SpanClass constant = SpanClass::Constant;

// Offsets count the line's bytes as they are: a tab is one byte, "<" is one byte.
TEST(LineSpans, OffsetsInSourceBytes) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    // A word directly before ";" gets no span, as EndIf shows; an unclosed string runs to the end,
    // here [6, 10) of ten bytes.
    const SpansCase cases[] = {
        {"", {}},
        {"x = 1 ; note", {}},
        {"\tIf a<b ;c", {{keyword, 1, 3}, {comment, 8, 10}}},
        {"OpenWindow(0, \"T\") ; x", {{builtin, 0, 10}, {string, 14, 17}, {comment, 19, 22}}},
        {"Debug \"abc", {{keyword, 0, 5}, {string, 6, 10}}},
        {"x = #PB_Any+1;c", {{constant, 4, 11}, {comment, 13, 15}}},
        {"a\tEndIf;done", {{comment, 7, 12}}},
    };
    for (const SpansCase& c : cases)
        EXPECT_EQ(lineSpans(c.line, vocabulary), c.spans) << '"' << visible(c.line) << '"';
}

// The page's fragment from the spans, as the editor would colour the line: every byte escaped,
// each span in the tag of its class.
std::string fragmentOf(const std::string& line, const std::vector<Span>& spans) {
    std::string fragment;
    auto span = spans.begin();
    // Goes one step past the last byte, so that a span ending at line.size() is still closed.
    // Closing comes before opening because one span may begin where another ends.
    for (std::size_t at = 0; at <= line.size(); ++at) {
        if (span != spans.end() && span->end == at) {
            fragment += "</span>";
            ++span;
        }
        if (at == line.size())
            break;
        std::string text(escapeOf(line[at], Tabs::Expand));
        if (text.empty())
            text = line[at] == '"' ? "&quot;" : std::string(1, line[at]);
        if (span != spans.end() && span->begin == at) {
            const std::string tag =
                "<span class='" + std::string(spanClassName(span->spanClass)) + "'>";
            // The "&" of an entity stays outside the tag: for "<B" and the listed name "lt;B" the
            // tag goes between "&" and "lt;B".
            const bool afterEntity = line[at] == '&' || line[at] == '<' || line[at] == '>';
            text.insert(afterEntity ? 1 : 0, tag);
        }
        fragment += text;
    }
    return fragment;
}

TEST(LineSpans, RandomLinesGiveTheFragmentOfHighlightLine) {
    const Vocabulary vocabulary = vocabularyForRandomLines();
    RandomLines lines(vocabulary);
    std::vector<Span> spans;
    for (int i = 0; i < 120000; ++i) {
        const std::string line = lines.next();
        lineSpans(line, vocabulary, spans);
        ASSERT_EQ(fragmentOf(line, spans), highlightLine(line, vocabulary))
            << "line " << i << ": \"" << visible(line) << '"';
    }
}

} // namespace
} // namespace quelltruhe
