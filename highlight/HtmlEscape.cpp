/*
 * Escapes text in one pass, byte by byte.
 */
#include "highlight/HtmlEscape.h"

namespace quelltruhe {

std::string escapeHtml(std::string_view text) {
    std::string escaped;
    // Only a lower bound: "a<b" reserves 3 bytes but grows to 6.
    escaped.reserve(text.size());
    for (const char c : text) {
        const std::string_view replacement = escapeOf(c, Tabs::Keep);
        if (replacement.empty())
            escaped += c;
        else
            escaped += replacement;
    }
    return escaped;
}

} // namespace quelltruhe
