#pragma once
// The page's look for the editor: the colours and faces of the page's span classes and its
// background, as character formats and colours.

#include <QColor>
#include <QTextCharFormat>
#include <string_view>

namespace quelltruhe {

// The format of the span class that the page's style sheet names `className` ("keyword",
// "pbword", "string", "comment", "const"); an empty format for any other name.
QTextCharFormat pageSpanFormat(std::string_view className);

QColor pageBackgroundColour();

} // namespace quelltruhe
