#include "ui/search/ResultDelegate.h"

#include "highlight/HtmlEscape.h"
#include "ui/search/SearchResultModel.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace quelltruhe {

namespace {

// Characters of a line shown before and after a match: a few words before it, more after it
// than a row is wide.
constexpr int shownBefore = 20;
constexpr int shownAfter = 400;

// The place of a match is quieter than its line but still easily read: two thirds of the way
// from the row's background to its text.
QColor quieter(const QColor& text, const QColor& background) {
    const auto mix = [](float to, float from) { return from + (to - from) * 2 / 3; };
    return QColor::fromRgbF(mix(text.redF(), background.redF()),
                            mix(text.greenF(), background.greenF()),
                            mix(text.blueF(), background.blueF()));
}

// The letters of German text that reach highest and lowest.
constexpr char16_t tallest[] = u"ÄÖÜgjpqy";

} // namespace

ResultDelegate::ResultDelegate(const SearchResultModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// The dots of a capital umlaut and the tails of "g" or "j" lie beyond the ascent and descent of
// some faces, so a row of the font's height cut them off, and "Ü" read "U". The text is centred
// in the row, with a pixel to spare above and below.
QSize ResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    for (const QFont& font : {option.font, bold}) {
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(QString::fromUtf16(tallest));
        const int beyond =
            std::max({-ink.top() - metrics.ascent(), ink.bottom() + 1 - metrics.descent(), 0});
        size.setHeight(std::max(size.height(), metrics.height() + 2 * (beyond + 1)));
    }
    return size;
}

void ResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter);

    const SearchResultRow& row = m_model.row(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QPalette::ColorRole backgroundRole = selected ? QPalette::Highlight : QPalette::Base;
    // Tabs as on the page, so that the line reads as it does there. Of a long line only the
    // part around the match, which a row can show: the match stays in sight, and a line of some
    // MB is not laid out for every row painted.
    const QStringView text = row.text;
    const int begin = utf16Index(text, row.column);
    const int end = begin + utf16Index(text.mid(begin), row.length + 1);
    int from = begin > shownBefore ? begin - shownBefore : 0;
    if (from > 0 && text[from].isLowSurrogate())
        ++from;
    // A line's indentation would push its match out of a narrow panel.
    const bool fromLineStart = from == 0;
    while (fromLineStart && from < begin && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    const QString before =
        (!fromLineStart ? QStringLiteral("…") : QString()) +
        text.mid(from, begin - from)
            .toString()
            .replace(QLatin1Char('\t'),
                     QLatin1StringView(expandedTab.data(), qsizetype(expandedTab.size())));
    const QString match = text.mid(begin, end - begin).toString();
    const QString after = text.mid(end, shownAfter).toString();

    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    QRect area = option.rect.adjusted(4, 0, 0, 0);
    const auto draw = [&](const QString& piece, const QColor& color) {
        painter->setPen(color);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, piece);
        area.setLeft(area.left() + painter->fontMetrics().horizontalAdvance(piece));
    };
    const QString location = SearchResultModel::location(row) + QLatin1Char(' ');
    // On the selection's ground a quieter ink would hardly be read.
    draw(location,
         selected ? option.palette.color(textRole)
                  : quieter(option.palette.color(textRole), option.palette.color(backgroundRole)));
    if (row.line == 0) {
        painter->restore();
        return;
    }
    draw(before, option.palette.color(textRole));
    QFont bold = option.font;
    bold.setBold(true);
    const QRect marked(area.left(), area.top() + 1, QFontMetrics(bold).horizontalAdvance(match),
                       area.height() - 2);
    painter->fillRect(marked, QColor(0xFF, 0x96, 0x32));
    painter->setFont(bold);
    draw(match, Qt::black);
    painter->setFont(option.font);
    draw(after, option.palette.color(textRole));
    painter->restore();
}

} // namespace quelltruhe
