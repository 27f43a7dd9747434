#pragma once
// The page's look for the editor: the colours and faces of the page's span classes and its
// background, as Qt formats and colours.

#include "highlight/LineSpans.h"

#include <QColor>
#include <QTextCharFormat>

namespace quelltruhe {

QTextCharFormat pageSpanFormat(SpanClass spanClass);

QColor pageBackgroundColour();

} // namespace quelltruhe
