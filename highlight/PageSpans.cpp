/*
 * Cuts a source line into runs of text by walking the spans lineSpans reports and filling the gaps
 * between them with Plain. The whole line is scanned even when a piece is wanted; clipping to the
 * piece comes afterwards. Styles are looked up by the enum's value.
 */
#include "highlight/PageSpans.h"

#include "highlight/HtmlEscape.h"

#include <algorithm>
#include <array>

namespace quelltruhe {
namespace {

// In the order of SpanClass.
constexpr std::array<SpanStyle, 6> classStyles = {{
    {"#005050", true, false}, // keyword
    {"#007070"},              // pbword
    {"#333333", false, true}, // string
    {"#00ABAB"},              // comment
    {"#984B64"},              // const
    {"#000000"},              // plain text
}};

} // namespace

std::vector<PageSpan> pageSpansOf(std::string_view line, const Vocabulary& vocabulary) {
    return pageSpansOf(line, 0, line.size(), vocabulary);
}

std::vector<PageSpan> pageSpansOf(std::string_view line, std::size_t from, std::size_t to,
                                  const Vocabulary& vocabulary) {
    std::vector<PageSpan> runs;
    // Two strings in a row are two spans of the page, but one run.
    const auto add = [&](SpanClass spanClass, std::size_t begin, std::size_t end) {
        // With `from` 3 and `to` 6, a span 2..5 becomes 3..5, while 7..9 becomes 7..6 and is
        // dropped below.
        begin = std::max(begin, from);
        end = std::min(end, to);
        if (begin >= end)
            return;
        const std::string_view bytes = line.substr(begin, end - begin);
        // The empty gap between two adjoining strings has already returned, so the second string
        // extends the first's run.
        if (runs.empty() || runs.back().spanClass != spanClass)
            runs.push_back({spanClass, {}});
        for (const char c : bytes) {
            if (c == '\t')
                runs.back().text += expandedTab;
            else
                runs.back().text += c;
        }
    };
    std::size_t at = 0;
    for (const Span& span : lineSpans(line, vocabulary)) {
        add(SpanClass::Plain, at, span.begin);
        add(span.spanClass, span.begin, span.end);
        at = span.end;
    }
    // Without spans `at` is still 0, and the whole line goes in as plain text.
    add(SpanClass::Plain, at, line.size());
    return runs;
}

SpanStyle spanStyleOf(SpanClass spanClass) {
    return classStyles[static_cast<std::size_t>(spanClass)];
}

} // namespace quelltruhe
