#include "highlight/PageSpans.h"

#include "highlight/HtmlEscape.h"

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
    std::vector<PageSpan> runs;
    // Two strings in a row are two spans of the page, but one run.
    const auto add = [&runs](SpanClass spanClass, std::string_view bytes) {
        if (bytes.empty())
            return;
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
        add(SpanClass::Plain, line.substr(at, span.begin - at));
        add(span.spanClass, line.substr(span.begin, span.end - span.begin));
        at = span.end;
    }
    add(SpanClass::Plain, line.substr(at));
    return runs;
}

SpanStyle spanStyleOf(SpanClass spanClass) {
    return classStyles[static_cast<std::size_t>(spanClass)];
}

} // namespace quelltruhe
