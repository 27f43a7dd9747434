#pragma once
// A source line as the page shows it, cut into runs of one span class each, with the page's
// look of each class. For those who show the page's highlighting in another form (forum code,
// inline styles, print) without a highlighter of their own.

#include "highlight/LineSpans.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelltruhe {

class Vocabulary;

struct PageSpan {
    SpanClass spanClass = SpanClass::Plain;
    // The characters the page shows: tabs expanded to four spaces, nothing escaped; the bytes
    // are those of the line.
    std::string text;

    bool operator==(const PageSpan&) const = default;
};

// The runs of `line` (without its line break) in order; adjacent runs differ in class and none
// is empty, so an empty line gives none.
std::vector<PageSpan> pageSpansOf(std::string_view line, const Vocabulary& vocabulary);

// The runs of the bytes from `from` to `to` of `line`, classed as in the whole line: a piece of a
// word or a string keeps the class the line gives it.
std::vector<PageSpan> pageSpansOf(std::string_view line, std::size_t from, std::size_t to,
                                  const Vocabulary& vocabulary);

struct SpanStyle {
    std::string_view colour; // "#RRGGBB"
    bool bold = false;
    bool italic = false;
};

// The page's style sheet: colours and faces of the classes, of the page's text and background.
SpanStyle spanStyleOf(SpanClass spanClass);
inline constexpr std::string_view pageBackground = "#FFFFB4";
inline constexpr int pageFontPixels = 12;
// The page's faces followed by a generic family that every browser knows.
inline constexpr std::string_view pageFontFamily = "'Courier New', Courier, monospace";

} // namespace quelltruhe
