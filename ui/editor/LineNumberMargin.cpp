/*
 * Paints the numbers of the blocks in view, taking each one's place from the editor through the
 * two callbacks. The editor's signals decide what is painted again: its update requests move or
 * refresh a strip, and a cursor move refreshes the whole margin.
 */
#include "ui/editor/LineNumberMargin.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <utility>

namespace quelltruhe {
namespace {

constexpr int GAP = 4;
const QColor BACKGROUND(0xEE, 0xEE, 0xE4);
const QColor NUMBER(0x80, 0x80, 0x80);
const QColor CURRENT_NUMBER(0x00, 0x00, 0x00);

} // namespace

LineNumberMargin::LineNumberMargin(QPlainTextEdit& editor, FirstVisibleBlock firstVisibleBlock,
                                   BlockGeometry blockGeometry)
    : QWidget(&editor), m_editor(editor), m_firstVisibleBlock(std::move(firstVisibleBlock)),
      m_blockGeometry(std::move(blockGeometry)) {
    setObjectName(QStringLiteral("LineNumberMargin"));
    // For a scroll the pixels already painted are moved and only the uncovered strip is painted
    // anew.
    connect(&editor, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            scroll(0, dy);
        } else {
            update(0, rect.y(), width(), rect.height());
        }
    });
    // The whole margin, because the line the cursor left must lose its dark number too.
    connect(&editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { update(); });
}

// 7 lines get room for two digits, 1234 lines for four: with digits 8 pixels wide that is 2 * 4 +
// 4 * 8 = 40.
int LineNumberMargin::widthFor(int lineCount, const QFontMetrics& metrics) {
    const int digits = std::max(2, int(QString::number(std::max(lineCount, 1)).size()));
    return 2 * GAP + digits * metrics.horizontalAdvance(u'9');
}

int LineNumberMargin::wantedWidth() const {
    return widthFor(m_editor.blockCount(), QFontMetrics(m_editor.font()));
}

void LineNumberMargin::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), BACKGROUND);
    painter.setFont(m_editor.font());
    const int current = m_editor.textCursor().blockNumber();
    // The number stands beside the block's first line.
    const int lineHeight = m_editor.fontMetrics().lineSpacing();
    for (QTextBlock block = m_firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRect line = m_blockGeometry(block).toAlignedRect();
        // Blocks follow each other downwards, so nothing after this one can touch the area to
        // paint.
        if (line.top() > event->rect().bottom()) {
            break;
        }
        if (!block.isVisible() || line.bottom() < event->rect().top()) {
            continue;
        }
        painter.setPen(block.blockNumber() == current ? CURRENT_NUMBER : NUMBER);
        painter.drawText(QRect(0, line.top(), width() - GAP, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(block.blockNumber() + 1));
    }
}

} // namespace quelltruhe
