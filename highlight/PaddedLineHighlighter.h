#pragma once
// For the page builder: the highlighter on a line as forEachLine delivers it, followed by
// linePadding readable bytes, into a buffer kept for the whole page. Saves copying each line and
// growing the page once per line.

#include "highlight/AppendBuffer.h"

#include <string_view>

namespace quelltruhe {

class Vocabulary;

void appendHighlightedPaddedLine(AppendBuffer& out, std::string_view line,
                                 const Vocabulary& vocabulary);

} // namespace quelltruhe
