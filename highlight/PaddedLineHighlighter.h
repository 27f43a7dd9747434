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

// The same for a run of whole lines, each ended by its line end (LF, CR, CR LF or a zero byte),
// as the line splitter hands them over: each line highlighted and followed by CR LF.
void appendHighlightedPaddedRun(AppendBuffer& out, std::string_view run,
                                const Vocabulary& vocabulary);

} // namespace quelltruhe
