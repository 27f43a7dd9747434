#pragma once
// The page's look for what Qt draws itself (the editor, the printed pages): the colours and faces
// of the page's span classes and its background, as Qt formats and colours.

#include "highlight/LineSpans.h"

#include <QColor>
#include <QTextCharFormat>

namespace quelltruhe {

QTextCharFormat pageSpanFormat(SpanClass spanClass);

QColor pageBackgroundColour();
// The colour of text outside any span.
QColor pageTextColour();

} // namespace quelltruhe
