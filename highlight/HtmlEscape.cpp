#include "highlight/HtmlEscape.h"

namespace quelltruhe {

namespace {

// What a byte becomes, or an empty view when it stays. None of the replacements holds a byte
// that is replaced later, which is why one pass gives what the replacements in turn would.
std::string_view replacementOf(char c, Tabs tabs) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\t':
        return tabs == Tabs::Expand ? "    " : "";
    default:
        return {};
    }
}

} // namespace

void appendEscaped(std::string& out, std::string_view text, Tabs tabs) {
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view replacement = replacementOf(text[i], tabs);
        if (replacement.empty())
            continue;
        out.append(text.substr(copied, i - copied));
        out.append(replacement);
        copied = i + 1;
    }
    out.append(text.substr(copied));
}

std::string escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    appendEscaped(escaped, text, Tabs::Keep);
    return escaped;
}

} // namespace quelltruhe
