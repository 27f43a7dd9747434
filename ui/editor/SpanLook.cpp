/*
 * Builds Qt formats and colours from the page's own style values, so the editor takes its look
 * from the same source.
 */
#include "ui/editor/SpanLook.h"

#include "highlight/PageSpans.h"

#include <QFont>

namespace quelltruhe {

// A name that none of the listed classes bears gives an empty format, which sets no property.
QTextCharFormat pageSpanFormat(std::string_view className) {
    for (const SpanClass spanClass : {SpanClass::String, SpanClass::Comment, SpanClass::Const,
                                      SpanClass::Keyword, SpanClass::PbWord}) {
        if (spanClassName(spanClass) != className) {
            continue;
        }
        const SpanStyle style = spanStyleOf(spanClass);
        QTextCharFormat format;
        // A string view need not end in a null character, so its length goes along.
        format.setForeground(
            QColor(QString::fromUtf8(style.colour.data(), qsizetype(style.colour.size()))));
        format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(style.italic);
        return format;
    }
    return {};
}

QColor pageBackgroundColour() {
    return QColor(QString::fromUtf8(pageBackground.data(), qsizetype(pageBackground.size())));
}

} // namespace quelltruhe
