#pragma once
// The escaping of source text for the page: "&", "<" and ">" become "&amp;", "&lt;" and "&gt;",
// the same as replacing them one after the other in that order.

#include <string>
#include <string_view>

namespace quelltruhe {

enum class Tabs { Keep, Expand };

// Appends `text` escaped to `out`; with Tabs::Expand each tab becomes four spaces first, as
// source lines have it.
void appendEscaped(std::string& out, std::string_view text, Tabs tabs);

std::string escapeHtml(std::string_view text);

} // namespace quelltruhe
