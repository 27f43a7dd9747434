#include "highlight/PageSpans.h"

#include "highlight/Vocabulary.h"

#include <gtest/gtest.h>

namespace quelltruhe {
namespace {

using Spans = std::vector<PageSpan>;

struct SpansCase {
    std::string line;
    Spans spans;
};

class PageSpansOfLine : public testing::TestWithParam<SpansCase> {};

TEST_P(PageSpansOfLine, ReadsTheHighlightedLineBack) {
    EXPECT_EQ(pageSpansOf(GetParam().line, Vocabulary::builtIn()), GetParam().spans);
}

const SpansCase spansCases[] = {
    {"", {}},
    {"a += -1", {{SpanClass::Plain, "a += -1"}}},
    // Entities come back as their characters, tabs as the page's four spaces.
    {"\tIf a<>b & \"&\"",
     {{SpanClass::Plain, "    "},
      {SpanClass::Keyword, "If"},
      {SpanClass::Plain, " a<>b & "},
      {SpanClass::String, "\"&\""}}},
    {"x = #PB_Any ; c",
     {{SpanClass::Plain, "x = "},
      {SpanClass::Constant, "#PB_Any"},
      {SpanClass::Plain, " "},
      {SpanClass::Comment, "; c"}}},
    {"OpenWindow(0)", {{SpanClass::BuiltinName, "OpenWindow"}, {SpanClass::Plain, "(0)"}}},
    // Two string spans of the page side by side are one run.
    {"\"a\"\"b\"", {{SpanClass::String, "\"a\"\"b\""}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageSpansOfLine, testing::ValuesIn(spansCases));

struct PartCase {
    std::string line;
    std::size_t from;
    std::size_t to;
    Spans spans;
};

class PageSpansOfPart : public testing::TestWithParam<PartCase> {};

// A piece of a word or a string is classed as the whole line has it, not as the piece alone.
TEST_P(PageSpansOfPart, KeepsTheClassesOfTheWholeLine) {
    EXPECT_EQ(pageSpansOf(GetParam().line, GetParam().from, GetParam().to, Vocabulary::builtIn()),
              GetParam().spans);
}

const PartCase partCases[] = {
    {"ProcedureReturn x", 4, 17, {{SpanClass::Keyword, "edureReturn"}, {SpanClass::Plain, " x"}}},
    {"Debug \"a ; b\" ; c",
     7,
     17,
     {{SpanClass::String, "a ; b\""}, {SpanClass::Plain, " "}, {SpanClass::Comment, "; c"}}},
    {"\tIf", 0, 2, {{SpanClass::Plain, "    "}, {SpanClass::Keyword, "I"}}},
    {"If a", 2, 2, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageSpansOfPart, testing::ValuesIn(partCases));

} // namespace
} // namespace quelltruhe
