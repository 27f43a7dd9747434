#pragma once
// The spans of one source line as the page marks them, for views that colour the source text
// themselves: the same scan as highlightLine, so a line looks alike wherever it is shown.

#include <cstddef>
#include <string_view>
#include <vector>

namespace quelltruhe {

class Vocabulary;

// The five span classes of the page, and Plain for the text outside every span (which
// lineSpans never reports; it is for those who cut a whole line into runs).
enum class SpanClass : unsigned char { Keyword, BuiltinName, String, Comment, Constant, Plain };

// The class name the page's style sheet gives the span class; "" for Plain.
constexpr std::string_view spanClassName(SpanClass spanClass) {
    switch (spanClass) {
    case SpanClass::Keyword:
        return "keyword";
    case SpanClass::BuiltinName:
        return "pbword";
    case SpanClass::String:
        return "string";
    case SpanClass::Comment:
        return "comment";
    case SpanClass::Constant:
        return "const";
    case SpanClass::Plain:
        break;
    }
    return "";
}

// Offsets are in bytes of the source line as given, before tabs are expanded and characters
// escaped; `begin` is the first byte of the span, `end` the byte after its last (half-open).
struct Span {
    SpanClass spanClass;
    std::size_t begin;
    std::size_t end;

    friend bool operator==(const Span&, const Span&) = default;
};

// The spans of `line` (without its line break) in the order of the line, never overlapping nor
// empty; what lies between them is plain text. A string span takes its double quotes, a comment
// its ";", a constant its "#". Wrapping the bytes of each span in the tag of its class and
// escaping every byte as the page does gives highlightLine's fragment, with one exception no
// built-in word brings: a keyword or built-in span whose first byte is "&", "<" or ">" (a word
// such as "lt;x" from "list.txt") begins after the "&" of that byte's entity.
std::vector<Span> lineSpans(std::string_view line, const Vocabulary& vocabulary);

// The same into `spans`, which is cleared first; saves allocating for each line.
void lineSpans(std::string_view line, const Vocabulary& vocabulary, std::vector<Span>& spans);

} // namespace quelltruhe
