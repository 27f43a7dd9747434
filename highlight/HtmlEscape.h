#pragma once
// The escaping of source text for the page: "&", "<" and ">" become "&amp;", "&lt;" and "&gt;",
// the same as replacing them one after the other in that order.

#include <string>
#include <string_view>

namespace quelltruhe {

enum class Tabs { Keep, Expand };

// What a tab of source text becomes on the page.
inline constexpr std::string_view expandedTab = "    ";

// What a byte of source text becomes in the page, or an empty view when it stays. With
// Tabs::Expand a tab becomes four spaces, as source lines have it. No replacement holds a byte
// that is replaced, which is why one pass gives what the replacements in turn would.
constexpr std::string_view escapeOf(char c, Tabs tabs) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\t':
        return tabs == Tabs::Expand ? expandedTab : "";
    default:
        return {};
    }
}

// `text` with "&", "<" and ">" replaced; tabs stay.
std::string escapeHtml(std::string_view text);

} // namespace quelltruhe
