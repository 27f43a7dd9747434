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

} // namespace
} // namespace quelltruhe
