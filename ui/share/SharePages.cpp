#include "ui/share/SharePages.h"

#include "highlight/ShareFormats.h"
#include "ui/ProgramTexts.h"
#include "ui/SpanLook.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace quelltruhe {
namespace {

// The page's sizes are CSS pixels, 96 to the inch.
constexpr qreal CSS_PIXELS_PER_INCH = 96;
// Source lines between two reports of progress: often enough that the window keeps answering.
constexpr std::size_t LINES_PER_REPORT = 256;

QFont pageFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pageFontPixels);
    return font;
}

// One sheet of the device in the page's pixels: a header line, the body, a footer line.
struct Sheet {
    QRectF paper; // the whole sheet, from the corner of the printable area
    qreal scale;  // device pixels to a page pixel
    QSizeF area;  // the printable area
    qreal lineHeight;
    int bodyLines; // source lines, wrapped, that a sheet holds
};

Sheet sheetOf(const QPagedPaintDevice& device, const QFont& font) {
    const int dpi = device.logicalDpiY();
    const QRectF paper = device.pageLayout().fullRectPixels(dpi);
    const QRectF printable = device.pageLayout().paintRectPixels(dpi);
    const qreal scale = dpi / CSS_PIXELS_PER_INCH;
    const QSizeF area = printable.size() / scale;
    const qreal lineHeight = QFontMetricsF(font).lineSpacing();
    // Two line heights each for the header and the footer.
    const int bodyLines = static_cast<int>(std::floor(area.height() / lineHeight)) - 4;
    return {paper.translated(-printable.topLeft()), scale, area, lineHeight,
            std::max(bodyLines, 1)};
}

// Lays out one line of the source at `width`, in the page's colours and faces, wrapped where
// it does not fit.
void layOutLine(QTextLayout& layout, const std::vector<PageSpan>& spans, qreal width) {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const PageSpan& span : spans) {
        const QString part = QString::fromUtf8(span.text);
        formats.append({static_cast<int>(text.size()), static_cast<int>(part.size()),
                        pageSpanFormat(span.spanClass)});
        text += part;
    }
    layout.setText(text);
    layout.setFormats(formats);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
}

// Lays out each line of the source in turn and hands it to `laidOut`; tells `progress` how far
// it is, counting this walk as the part from `from` to `to` of the whole work. False when told
// to stop.
template <typename LaidOut>
bool forEachLaidOutLine(std::string_view bytes, const Vocabulary& vocabulary, qreal width,
                        const ShareProgress& progress, double from, double to,
                        std::size_t lineCount, LaidOut laidOut) {
    QTextLayout layout;
    layout.setFont(pageFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    bool going = true;
    std::size_t done = 0;
    forEachSharedLine(bytes, vocabulary, [&](const std::vector<PageSpan>& spans) {
        if (!going)
            return;
        layOutLine(layout, spans, width);
        laidOut(layout);
        if (++done % LINES_PER_REPORT == 0)
            going = progress(from + (to - from) * static_cast<double>(done) /
                                        static_cast<double>(lineCount));
    });
    return going;
}

// Paints the sheets one after another, each line where the last left off.
class SheetPainter {
  public:
    SheetPainter(QPagedPaintDevice& device, QPainter& painter, const Sheet& sheet,
                 const QString& fileName, int sheets)
        : m_device(device), m_painter(painter), m_sheet(sheet), m_fileName(fileName),
          m_sheets(sheets) {
        startSheet();
    }

    void draw(const QTextLayout& layout) {
        for (int at = 0; at < layout.lineCount(); ++at) {
            if (m_row == m_sheet.bodyLines) {
                m_device.newPage();
                ++m_number;
                startSheet();
            }
            layout.lineAt(at).draw(&m_painter, QPointF(0, (m_row + 2) * m_sheet.lineHeight));
            ++m_row;
        }
    }

  private:
    void startSheet() {
        m_painter.resetTransform();
        m_painter.fillRect(m_sheet.paper, pageBackgroundColour());
        m_painter.scale(m_sheet.scale, m_sheet.scale);
        m_painter.setFont(pageFont());
        m_painter.setPen(pageTextColour());
        const qreal width = m_sheet.area.width();
        const qreal height = m_sheet.lineHeight;
        m_painter.drawText(QRectF(0, 0, width, height), Qt::AlignLeft, m_fileName);
        m_painter.drawText(QRectF(0, m_sheet.area.height() - height, width, height), Qt::AlignRight,
                           QStringLiteral("%1 / %2").arg(m_number).arg(m_sheets));
        m_row = 0;
    }

    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    const Sheet& m_sheet;
    const QString& m_fileName;
    const int m_sheets;
    int m_number = 1;
    int m_row = 0;
};

} // namespace

SharePaint paintSharePages(QPagedPaintDevice& device, std::string_view bytes,
                           const QString& fileName, const Vocabulary& vocabulary,
                           const ShareProgress& progress) {
    const Sheet sheet = sheetOf(device, pageFont());
    const qreal width = sheet.area.width();
    const std::size_t lineCount = std::max<std::size_t>(sharedLineCount(bytes), 1);
    // The footer names the number of sheets, so the lines are laid out once to count them.
    long long wrappedLines = 0;
    if (!forEachLaidOutLine(
            bytes, vocabulary, width, progress, 0, 0.5, lineCount,
            [&wrappedLines](const QTextLayout& layout) { wrappedLines += layout.lineCount(); }))
        return SharePaint::Stopped;
    const auto sheets = static_cast<int>(
        std::max<long long>((wrappedLines + sheet.bodyLines - 1) / sheet.bodyLines, 1));

    QPainter painter;
    if (!painter.begin(&device))
        return SharePaint::Failed;
    SheetPainter sheetPainter(device, painter, sheet, fileName, sheets);
    if (!forEachLaidOutLine(
            bytes, vocabulary, width, progress, 0.5, 1, lineCount,
            [&sheetPainter](const QTextLayout& layout) { sheetPainter.draw(layout); }))
        return SharePaint::Stopped;
    return painter.end() ? SharePaint::Done : SharePaint::Failed;
}

SharePaint writeSharePdf(const QString& path, const QPageLayout& layout, std::string_view bytes,
                         const QString& fileName, const Vocabulary& vocabulary,
                         const ShareProgress& progress, QString& reason) {
    // A file of that name is replaced only by a complete PDF.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return SharePaint::Failed;
    }
    SharePaint painted = SharePaint::Failed;
    {
        QPdfWriter writer(&file);
        writer.setTitle(fileName);
        writer.setCreator(QString::fromUtf8(WINDOW_TITLE));
        writer.setPageLayout(layout);
        painted = paintSharePages(writer, bytes, fileName, vocabulary, progress);
    }
    if (painted != SharePaint::Done)
        return painted;
    // The file keeps the PDF's last bytes in its buffer, and commit does not see a failure to
    // write them (a full disk): it would replace the old file by a cut-off one.
    if (file.flush() && file.commit())
        return SharePaint::Done;
    reason = file.errorString();
    return SharePaint::Failed;
}

QPageLayout exportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                       QPageLayout::Millimeter);
}

} // namespace quelltruhe
