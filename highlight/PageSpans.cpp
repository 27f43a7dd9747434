#include "highlight/PageSpans.h"

#include "highlight/LineHighlighter.h"

#include <array>
#include <utility>

namespace quelltruhe {
namespace {

struct ClassLook {
    SpanClass spanClass;
    std::string_view name;
    SpanStyle style;
};

constexpr std::array<ClassLook, 6> classLooks = {{
    {SpanClass::Plain, "", {"#000000"}},
    {SpanClass::String, "string", {"#333333", false, true}},
    {SpanClass::Comment, "comment", {"#00ABAB"}},
    {SpanClass::Const, "const", {"#984B64"}},
    {SpanClass::Keyword, "keyword", {"#005050", true, false}},
    {SpanClass::PbWord, "pbword", {"#007070"}},
}};

const ClassLook& lookOf(SpanClass spanClass) {
    return classLooks[static_cast<std::size_t>(spanClass)];
}

SpanClass classNamed(std::string_view name) {
    for (const ClassLook& look : classLooks) {
        if (look.name == name)
            return look.spanClass;
    }
    return SpanClass::Plain;
}

char entityCharacter(std::string_view entity) {
    if (entity == "&amp;")
        return '&';
    if (entity == "&lt;")
        return '<';
    if (entity == "&gt;")
        return '>';
    return '"';
}

} // namespace

// Reads the highlighter's fragment back, so that there is one highlighter. The fragment is of a
// fixed form: every "<" opens "<span class='NAME'>" or "</span>" (spans never nest), and every
// "&" begins one of the four entities it makes.
std::vector<PageSpan> pageSpansOf(std::string_view line, const Vocabulary& vocabulary) {
    const std::string html = highlightLine(line, vocabulary);
    std::vector<PageSpan> spans;
    PageSpan current;
    // Two strings in a row are two spans of the page, but one run.
    const auto startRun = [&spans, &current](SpanClass next) {
        if (!spans.empty() && spans.back().spanClass == current.spanClass)
            spans.back().text += current.text;
        else if (!current.text.empty())
            spans.push_back(current);
        current = {next, {}};
    };
    constexpr std::string_view openTag = "<span class='";
    constexpr std::string_view closeTag = "</span>";
    for (std::size_t at = 0; at < html.size();) {
        const std::string_view rest = std::string_view(html).substr(at);
        if (rest.starts_with(closeTag)) {
            startRun(SpanClass::Plain);
            at += closeTag.size();
        } else if (rest.starts_with(openTag)) {
            const std::size_t nameEnd = rest.find('\'', openTag.size());
            startRun(classNamed(rest.substr(openTag.size(), nameEnd - openTag.size())));
            at += nameEnd + 2;
        } else if (rest.front() == '&') {
            const std::size_t entityEnd = rest.find(';') + 1;
            current.text += entityCharacter(rest.substr(0, entityEnd));
            at += entityEnd;
        } else {
            current.text += rest.front();
            ++at;
        }
    }
    startRun(SpanClass::Plain);
    return spans;
}

SpanStyle spanStyleOf(SpanClass spanClass) {
    return lookOf(spanClass).style;
}

std::string_view spanClassName(SpanClass spanClass) {
    return lookOf(spanClass).name;
}

} // namespace quelltruhe
