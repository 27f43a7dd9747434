#pragma once
// One line of PureBasic source (without its line break) as the HTML fragment that goes into the
// page's pre element: escaped, tabs expanded, strings, comments, constants, keywords and
// built-in names wrapped in spans. Runs in time linear in the line's length.

#include <string>
#include <string_view>

namespace quelltruhe {

class Vocabulary;

std::string highlightLine(std::string_view line, const Vocabulary& vocabulary);

// Appends the fragment of `line` to `out`; highlightLine in a caller's buffer.
void appendHighlightedLine(std::string& out, std::string_view line, const Vocabulary& vocabulary);

} // namespace quelltruhe
