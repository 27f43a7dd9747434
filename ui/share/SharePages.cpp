#include "ui/share/SharePages.h"

#include "highlight/ShareFormats.h"
#include "ui/ProgramTexts.h"
#include "ui/SpanLook.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace quelltruhe {
namespace {

// The page's sizes are CSS pixels, 96 to the inch.
constexpr qreal CSS_PIXELS_PER_INCH = 96;

QFont pageFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pageFontPixels);
    return font;
}

std::unique_ptr<QTextDocument> documentOf(std::string_view bytes, const Vocabulary& vocabulary) {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(pageFont());
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    QTextCursor cursor(document.get());
    bool first = true;
    for (const std::vector<PageSpan>& line : sharedLines(bytes, vocabulary)) {
        if (!std::exchange(first, false))
            cursor.insertBlock();
        for (const PageSpan& span : line)
            cursor.insertText(QString::fromUtf8(span.text), pageSpanFormat(span.spanClass));
    }
    return document;
}

} // namespace

bool paintSharePages(QPagedPaintDevice& device, std::string_view bytes, const QString& fileName,
                     const Vocabulary& vocabulary) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int dpi = device.logicalDpiY();
    const QRectF paper = device.pageLayout().fullRectPixels(dpi);
    const QRectF printable = device.pageLayout().paintRectPixels(dpi);
    // Everything is laid out in the page's pixels and scaled to the device.
    const qreal scale = dpi / CSS_PIXELS_PER_INCH;
    const QSizeF area = printable.size() / scale;
    const QFont font = pageFont();
    const qreal lineHeight = QFontMetricsF(font).lineSpacing();
    const qreal headerHeight = 2 * lineHeight;
    const QSizeF body(area.width(), area.height() - 2 * headerHeight);

    const std::unique_ptr<QTextDocument> document = documentOf(bytes, vocabulary);
    document->setPageSize(body);
    const int pages = std::max(document->pageCount(), 1);
    const QColor background = pageBackgroundColour();
    const QColor text = pageTextColour();
    QAbstractTextDocumentLayout::PaintContext context;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.resetTransform();
        // The painter's origin is the printable area's corner; the background covers the paper.
        painter.fillRect(paper.translated(-printable.topLeft()), background);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(QRectF(0, 0, area.width(), lineHeight), Qt::AlignLeft, fileName);
        painter.drawText(QRectF(0, area.height() - lineHeight, area.width(), lineHeight),
                         Qt::AlignRight, QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
        painter.save();
        painter.translate(0, headerHeight - page * body.height());
        context.clip = QRectF(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

bool writeSharePdf(const QString& path, std::string_view bytes, const QString& fileName,
                   const Vocabulary& vocabulary) {
    // A file of that name is replaced only by a complete PDF.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(fileName);
        writer.setCreator(QString::fromUtf8(WINDOW_TITLE));
        // A printer's dialog sets its own margins; a PDF's are those of a letter.
        writer.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
        if (!paintSharePages(writer, bytes, fileName, vocabulary))
            return false;
    }
    return file.commit();
}

} // namespace quelltruhe
