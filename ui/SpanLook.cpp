/*
 * Turns the page's style table into Qt values, so that what Qt draws takes its colours and faces
 * from the same source as the page.
 */
#include "ui/SpanLook.h"

#include "highlight/PageSpans.h"

#include <QFont>

namespace quelltruhe {
namespace {

QColor colourOf(std::string_view hex) {
    // The length is passed along because a string_view need not end in a null character.
    return QColor(QString::fromUtf8(hex.data(), qsizetype(hex.size())));
}

} // namespace

QTextCharFormat pageSpanFormat(SpanClass spanClass) {
    const SpanStyle style = spanStyleOf(spanClass);
    QTextCharFormat format;
    format.setForeground(colourOf(style.colour));
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    return format;
}

QColor pageBackgroundColour() {
    return colourOf(pageBackground);
}

QColor pageTextColour() {
    return colourOf(spanStyleOf(SpanClass::Plain).colour);
}

} // namespace quelltruhe
