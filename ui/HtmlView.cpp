/*
 * Paints a parsed page as a grid of equal cells and handles scrolling, selecting and copying on
 * it. A page comes in directly through showPage, or through showPageFrom, whose loader queues its
 * result to receivePage; both ways end in setPage, which swaps m_page, recomputes fonts and scroll
 * ranges and then sets the scroll position. Painting turns cells into pixels and positionAt turns
 * pixels back into cells, both from the same cell size and scroll bar values. The selection lies
 * between m_anchor and m_cursor, which are 0-based and may stand in either order.
 */
#include "ui/HtmlView.h"

#include "ui/pageview/PageModel.h"
#include "ui/pageview/PageParser.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <utility>

namespace quelltruhe {
namespace {

// The page's background around its text, as a browser leaves it.
constexpr int MARGIN = 4;
// How often a drag held outside the view scrolls it on.
constexpr int DRAG_SCROLL_MS = 40;

// Characters that belong to the word a double click selects.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Characters that the page's fixed-width face draws in one cell each. Others may come from
// another face with an advance of its own, so each is drawn alone in its cells: the characters
// after it keep theirs.
bool fitsTheGrid(QChar c) {
    return c.unicode() < 0x0300;
}

bool isSurrogatePair(QStringView text, qsizetype at) {
    // False at the last code unit, so half a pair at the end of a line counts as a single
    // character.
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
}

// Where the piece of `text` drawn in one go from `column` ends, at `end` at most.
int gridPieceEnd(QStringView text, int column, int end) {
    if (!fitsTheGrid(text[column])) {
        // A pair counts as two even when `end` falls between its halves, so the result can then be
        // end + 1. The paint loop continues from the returned column and so never draws half a
        // pair.
        return column + (isSurrogatePair(text, column) ? 2 : 1);
    }
    int at = column + 1;
    while (at < end && fitsTheGrid(text[at])) {
        ++at;
    }
    return at;
}

int clampedInt(qint64 value) {
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

HtmlView::HtmlView(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_loader([this](std::uint64_t request, std::shared_ptr<const PageModel> page) {
          // The page is read on another thread, so it is handed over through the event loop of the
          // view's thread. With `this` as the context object, a call still queued when the view is
          // destroyed is dropped.
          QMetaObject::invokeMethod(
              this,
              [this, request, page = std::move(page)]() mutable {
                  receivePage(request, std::move(page));
              },
              Qt::QueuedConnection);
      }) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the viewport before painting, so paintEvent must fill the whole exposed
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // Needed even without a page: it fills m_fonts and sets the cell size that the pixel
    // arithmetic divides by.
    updateFonts();
}

HtmlView::~HtmlView() = default;

void HtmlView::showPage(std::string_view page) {
    m_loader.cancel();
    // A result already queued by the loader can still arrive after the cancel; with the awaited
    // number at 0 it fails the comparison in receivePage.
    m_awaitedPage = 0;
    m_onPageShown = nullptr;
    setPage(page.empty() ? nullptr : PageParser::parse(page), Placement::Top);
}

void HtmlView::showPageFrom(PageLoader::PageSource source, Placement placement) {
    m_onPageShown = nullptr;
    m_awaitedPage = m_loader.load(std::move(source));
    m_awaitedPlacement = placement;
    // For a kept page the selection stays for now, as setPage can judge it only once the new lines
    // are known.
    if (placement == Placement::Top) {
        dropSelection();
        viewport()->update();
    }
}

void HtmlView::onPageShown(std::function<void()> action) {
    if (isLoadingPage()) {
        m_onPageShown = std::move(action);
    } else {
        action();
    }
}

void HtmlView::receivePage(std::uint64_t request, std::shared_ptr<const PageModel> page) {
    // A page asked for before the newest one is late.
    if (request != m_awaitedPage) {
        return;
    }
    // Cleared before the action runs: showMatch, called from the action, would otherwise find a
    // page still loading and queue itself again.
    m_awaitedPage = 0;
    setPage(std::move(page), m_awaitedPlacement);
    // Taken out of the member before the call, so an action that asks for another page or sets a
    // new action does not have that wiped afterwards.
    if (const std::function<void()> action = std::exchange(m_onPageShown, nullptr)) {
        action();
    }
}

void HtmlView::dropSelection() {
    m_anchor = m_cursor = {};
    m_selecting = false;
    m_dragScroll.stop();
}

// A column equal to the line's length fits, being the place after the last character. No page fits
// nothing, so the selection is then dropped.
bool HtmlView::selectionFits(const PageModel* page) const {
    const auto fits = [page](Position position) {
        return page != nullptr && position.line < page->lineCount() &&
               position.column <= page->line(position.line).size();
    };
    return fits(m_anchor) && fits(m_cursor);
}

void HtmlView::setPage(std::shared_ptr<const PageModel> page, Placement placement) {
    // Any other page starts at its top left, whatever part of the previous one was in view.
    ScrollPlace wanted;
    if (placement == Placement::Kept) {
        // Read before the swap, because updateFonts sets new scroll ranges and Qt clamps the bars'
        // values to them.
        wanted = m_readerPlace.wanted(scrollPlace());
    } else {
        m_readerPlace.forget();
    }
    // Must come before `page` is moved into m_page, as the test needs the new page.
    if (placement == Placement::Top || !selectionFits(page.get())) {
        dropSelection();
    }
    m_page = std::move(page);
    // The scroll ranges must belong to the new page before the values are set below, since
    // setValue clamps to the range in force.
    updateFonts();
    viewport()->update();
    verticalScrollBar()->setValue(wanted.top);
    horizontalScrollBar()->setValue(wanted.left);
    if (placement == Placement::Kept) {
        // Passes on both the place asked for and the one reached. They differ when the new page is
        // shorter: a wanted top of 900 may end at 400.
        m_readerPlace.shown(wanted, scrollPlace());
    }
}

HtmlView::ScrollPlace HtmlView::scrollPlace() const {
    return {verticalScrollBar()->value(), horizontalScrollBar()->value()};
}

QPoint HtmlView::cellPosition(int line, int column) const {
    return {MARGIN + qRound((column - 1) * m_cellWidth) - horizontalScrollBar()->value(),
            MARGIN + (line - 1) * m_lineHeight - verticalScrollBar()->value()};
}

std::pair<int, int> HtmlView::selectionStart() const {
    const Position begin = selection().first;
    return {begin.line + 1, begin.column + 1};
}

QString HtmlView::title() const {
    return m_page ? m_page->title() : QString();
}

QString HtmlView::pageText() const {
    QString text;
    for (int line = 0; m_page && line < m_page->lineCount(); ++line) {
        if (line > 0) {
            text += QLatin1Char('\n');
        }
        text += m_page->line(line);
    }
    return text;
}

// Builds one font per style at the same index, so a run's style number picks both font and colour
// in paintEvent. The first style alone decides the cell size, so bold or italic text keeps to the
// same grid; there must be at least one style. The minimum of 1 keeps later divisions away from
// zero.
void HtmlView::updateFonts() {
    static const std::vector<TextStyle> noStyles{TextStyle{}};
    const std::vector<TextStyle>& styles = m_page ? m_page->styles() : noStyles;
    m_fonts.clear();
    for (const TextStyle& style : styles) {
        QFont face = font();
        if (!style.families.isEmpty()) {
            face.setFamilies(style.families);
            face.setStyleHint(QFont::TypeWriter);
        }
        if (style.pixelSize > 0) {
            face.setPixelSize(style.pixelSize);
        }
        face.setBold(style.bold);
        face.setItalic(style.italic);
        m_fonts.push_back(face);
    }
    const QFontMetricsF metrics(m_fonts.front());
    m_cellWidth = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('0')), 1);
    m_lineHeight = std::max(qCeil(metrics.lineSpacing()), 1);
    m_ascent = qRound(metrics.ascent());
    // The page's size in pixels follows from the cell size, so the ranges are renewed with it;
    // setPage relies on this call as well.
    updateScrollBars();
}

void HtmlView::updateScrollBars() {
    const QSize area = viewport()->size();
    // Widened before multiplying: 150 million lines of 16 pixels make 2.4 billion, more than an
    // int holds. clampedInt cuts such a range to the largest int, and a negative one, when the
    // page is smaller than the view, to 0.
    const qint64 lines = m_page ? m_page->lineCount() : 0;
    const qint64 columns = m_page ? m_page->longestLine() : 0;
    const qint64 height = lines * m_lineHeight + 2 * MARGIN;
    const qint64 width = qint64(std::ceil(qreal(columns) * m_cellWidth)) + 2 * MARGIN;
    verticalScrollBar()->setRange(0, clampedInt(height - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(m_lineHeight);
    horizontalScrollBar()->setRange(0, clampedInt(width - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(qCeil(4 * m_cellWidth));
}

std::pair<HtmlView::Position, HtmlView::Position> HtmlView::selection() const {
    // Orders by line, then column: anchor (5, 2) and cursor (3, 7) give (3, 7) first. std::minmax
    // returns references to the members; the return type turns them into copies.
    return std::minmax(m_anchor, m_cursor);
}

void HtmlView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QColor background =
        m_page && m_page->background().isValid() ? m_page->background() : palette().base().color();
    painter.fillRect(area, background);
    if (!m_page) {
        return;
    }
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    // Only lines touching the exposed area are visited: with lines of 16 pixels, a scroll value of
    // 100 and an area starting at 0, the first is (100 - 4) / 16 = 6. For a page without lines
    // lastLine is -1 and the loop does not run.
    const int firstLine = std::max(0, (top + area.top() - MARGIN) / m_lineHeight);
    const int lastLine =
        std::min(m_page->lineCount() - 1, (top + area.bottom() - MARGIN) / m_lineHeight);
    const int firstColumn = std::max(0, qFloor((left + area.left() - MARGIN) / m_cellWidth));
    // One past the last column to draw, rounded up so that a partly visible cell is painted.
    const int lastColumn = std::max(0, qCeil((left + area.right() + 1 - MARGIN) / m_cellWidth));
    const auto [selectionBegin, selectionEnd] = selection();
    const std::vector<TextStyle>& styles = m_page->styles();
    // A style without a colour of its own takes the first style's, and the palette's text colour
    // if that has none either.
    const QColor bodyColour =
        styles.front().colour.isValid() ? styles.front().colour : palette().text().color();
    const auto xOf = [&](int column) { return MARGIN + column * m_cellWidth - left; };

    for (int line = firstLine; line <= lastLine; ++line) {
        const QStringView text = m_page->line(line);
        const int length = int(text.size());
        const int y = MARGIN + line * m_lineHeight - top;
        // The selected columns of this line; a selection going on past it includes its break.
        int selectedFrom = 0;
        int selectedTo = 0;
        if (selectionBegin != selectionEnd && line >= selectionBegin.line &&
            line <= selectionEnd.line) {
            selectedFrom =
                line == selectionBegin.line ? std::min(selectionBegin.column, length) : 0;
            selectedTo =
                line == selectionEnd.line ? std::min(selectionEnd.column, length) : length + 1;
            painter.fillRect(QRectF(xOf(selectedFrom), y, (selectedTo - selectedFrom) * m_cellWidth,
                                    m_lineHeight),
                             palette().highlight());
        }
        // A character of two code units cut by the left edge is drawn whole.
        int from = std::min(firstColumn, length);
        from -= from > 0 && isSurrogatePair(text, from - 1) ? 1 : 0;
        const int to = std::min(lastColumn, length);
        const std::uint32_t lineStart = m_page->lineStart(line);
        auto [run, lastRun] = m_page->runsOver(line, from, to);
        // Each turn draws one piece with a single style and selection state. Its end starts at
        // `to` and is cut back by the style run, or by the start of the next run when there is a
        // gap, then by a selection edge, then by gridPieceEnd. Twelve plain characters with one
        // run over 4 to 9 and a selection from 6 to 12 are drawn as 0-4, 4-6, 6-9 and 9-12; the
        // gaps use style 0.
        for (int column = from; column < to;) {
            unsigned style = 0;
            int pieceEnd = to;
            if (run < lastRun) {
                const StyleRun& current = m_page->run(run);
                // Subtracting the line's start turns the run's ends into columns of this line.
                const int runBegin = int(current.begin() - lineStart);
                const int runEnd = int(current.end() - lineStart);
                if (runBegin <= column) {
                    style = current.style();
                    pieceEnd = std::min(runEnd, to);
                } else {
                    pieceEnd = std::min(runBegin, to);
                }
            }
            const bool selected = column >= selectedFrom && column < selectedTo;
            for (const int edge : {selectedFrom, selectedTo}) {
                if (edge > column && edge < pieceEnd) {
                    pieceEnd = edge;
                }
            }
            pieceEnd = gridPieceEnd(text, column, pieceEnd);
            const QColor& colour =
                styles[style].colour.isValid() ? styles[style].colour : bodyColour;
            painter.setFont(m_fonts[style]);
            painter.setPen(selected ? palette().highlightedText().color() : colour);
            painter.drawText(QPointF(xOf(column), y + m_ascent),
                             text.sliced(column, pieceEnd - column).toString());
            column = pieceEnd;
            // Not a test for equality, since a character of two code units can carry the column
            // one past the run's end.
            if (run < lastRun && column >= int(m_page->run(run).end() - lineStart)) {
                ++run;
            }
        }
    }
}

void HtmlView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges and page steps depend on the viewport's size, so they are renewed although the
    // page is the same.
    updateScrollBars();
}

void HtmlView::scrollContentsBy(int dx, int dy) {
    // Moves the pixels already painted, so that only the uncovered strip needs painting;
    // paintEvent therefore works from the event's rectangle and not from the whole viewport.
    viewport()->scroll(dx, dy);
}

void HtmlView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateFonts();
    }
}

void HtmlView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copySelection();
        return;
    }
    QScrollBar& vertical = *verticalScrollBar();
    QScrollBar& horizontal = *horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        vertical.triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        vertical.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Left:
        horizontal.triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontal.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_PageUp:
        vertical.triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        vertical.triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Home:
        // As in a browser, with or without Ctrl: the top of the page.
        vertical.triggerAction(QAbstractSlider::SliderToMinimum);
        horizontal.triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        vertical.triggerAction(QAbstractSlider::SliderToMaximum);
        // To the left edge here too: End shows the beginnings of the last lines.
        horizontal.triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

HtmlView::Position HtmlView::positionAt(QPoint point) const {
    if (!m_page || m_page->lineCount() == 0) {
        return {};
    }
    const int y = verticalScrollBar()->value() + point.y() - MARGIN;
    // Points above or below the text give the first or last line, which a drag outside the view
    // depends on.
    const int line = std::clamp(y < 0 ? -1 : y / m_lineHeight, 0, m_page->lineCount() - 1);
    const qreal x = horizontalScrollBar()->value() + point.x() - MARGIN;
    const QStringView text = m_page->line(line);
    // Rounds to the nearest gap between characters, not to the cell under the pointer: with cells
    // 8 pixels wide, x = 11 gives column 1 and x = 13 gives column 2.
    int column = std::clamp(qRound(x / m_cellWidth), 0, int(text.size()));
    // A character of two code units is selected whole: before or after, by the nearer half.
    if (column > 0 && isSurrogatePair(text, column - 1)) {
        column += x < column * m_cellWidth ? -1 : 1;
    }
    return {line, column};
}

void HtmlView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_cursor = positionAt(event->position().toPoint());
    // With Shift the anchor stays, so the click extends the selection from where it began.
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
        m_anchor = m_cursor;
    }
    m_selecting = true;
    viewport()->update();
}

void HtmlView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_selecting || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    // Kept for timerEvent: a pointer resting outside the view sends no further moves, yet the page
    // has to scroll on towards it.
    m_dragPoint = event->position().toPoint();
    // Scrolls before positionAt is called, which reads the scroll bars, so the selection reaches
    // the text that has just come into view.
    if (scrollTowards(m_dragPoint)) {
        m_dragScroll.start(DRAG_SCROLL_MS, this);
    } else {
        m_dragScroll.stop();
    }
    m_cursor = positionAt(m_dragPoint);
    viewport()->update();
}

void HtmlView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_dragScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // Ends the timer once the drag is over or its last point lies inside the viewport.
    if (!m_selecting || !scrollTowards(m_dragPoint)) {
        m_dragScroll.stop();
        return;
    }
    m_cursor = positionAt(m_dragPoint);
    viewport()->update();
}

// The two directions are tested separately, so a point beyond a corner scrolls both ways. The
// result is true even when a bar is already at its end; it tells where the point is, not whether
// anything moved.
bool HtmlView::scrollTowards(QPoint point) {
    bool outside = false;
    const auto step = [&](QScrollBar& bar, int at, int size) {
        if (at < 0) {
            bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
            outside = true;
        } else if (at >= size) {
            bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
            outside = true;
        }
    };
    step(*verticalScrollBar(), point.y(), viewport()->height());
    step(*horizontalScrollBar(), point.x(), viewport()->width());
    return outside;
}

void HtmlView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_selecting) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    m_dragScroll.stop();
    offerSelection();
}

void HtmlView::offerSelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    // A plain click selects nothing and so leaves the primary selection of other programs alone.
    // Platforms without such a clipboard are skipped.
    if (hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

void HtmlView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_page) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const Position at = positionAt(event->position().toPoint());
    const QStringView text = m_page->line(at.line);
    // Grows both ways from the place nearest the click: in "ab foo$ cd" column 5 becomes 3 to 7.
    // With no word character on either side both ends stay put and the selection is empty.
    int begin = at.column;
    int end = at.column;
    while (begin > 0 && isWordCharacter(text[begin - 1])) {
        --begin;
    }
    while (end < text.size() && isWordCharacter(text[end])) {
        ++end;
    }
    m_anchor = {at.line, begin};
    m_cursor = {at.line, end};
    viewport()->update();
    // Offered here because the release that follows a double click finds m_selecting false and
    // does not do it. For the same reason moving the mouse before that release leaves the word
    // selected.
    offerSelection();
}

bool HtmlView::hasSelection() const {
    return m_anchor != m_cursor;
}

QString HtmlView::selectedText() const {
    const auto [begin, end] = selection();
    if (!m_page || begin == end) {
        return {};
    }
    QString text;
    // From (0, 2) to (2, 1) over the lines "abcd", "ef" and "gh" this gives "cd", "ef" and "g"
    // with breaks between them. An end at column 0 adds only the break before it.
    for (int line = begin.line; line <= end.line; ++line) {
        const QStringView characters = m_page->line(line);
        const int length = int(characters.size());
        const int from = line == begin.line ? std::min(begin.column, length) : 0;
        const int to = line == end.line ? std::min(end.column, length) : length;
        text += characters.sliced(from, to - from);
        if (line != end.line) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

void HtmlView::copySelection() const {
    if (hasSelection()) {
        // Without a selection the clipboard keeps its content, as copySelection then does nothing.
        QApplication::clipboard()->setText(selectedText());
    }
}

void HtmlView::showMatch(int line, int column, int length) {
    if (isLoadingPage()) {
        // Calls itself again with the same numbers from receivePage, so they are clamped against
        // the new page and not the one still shown. A second call before then replaces this one.
        onPageShown([this, line, column, length] { showMatch(line, column, length); });
        return;
    }
    if (!m_page || m_page->lineCount() == 0) {
        return;
    }
    const int index = std::clamp(line - 1, 0, m_page->lineCount() - 1);
    // Column 6 with length 4 becomes 5 to 9; on a line of 7 characters that is cut to 5 to 7. A
    // negative length counts as 0 and only places the cursor.
    int begin = std::max(column - 1, 0);
    int end = begin + std::max(length, 0);
    if (index < m_page->lineCount()) {
        const int lineLength = int(m_page->line(index).size());
        begin = std::min(begin, lineLength);
        end = std::min(end, lineLength);
    }
    m_anchor = {index, begin};
    m_cursor = {index, end};
    // The end is brought into view first and the start second, so that the start wins when the
    // match is wider than the view.
    scrollToShow(m_cursor);
    scrollToShow(m_anchor);
    viewport()->update();
}

void HtmlView::scrollToShow(Position position) {
    const QSize area = viewport()->size();
    QScrollBar& vertical = *verticalScrollBar();
    const int y = MARGIN + position.line * m_lineHeight;
    // A line already wholly in view causes no vertical scrolling, so stepping through nearby
    // matches keeps the page still. Otherwise line index 100, with lines of 16 pixels in a view of
    // 400, lies at y = 1604 and scrolls to 1604 - 192 = 1412.
    if (y < vertical.value() || y + m_lineHeight > vertical.value() + area.height()) {
        // A match found far away is shown in the middle, with its surroundings.
        vertical.setValue(y - (area.height() - m_lineHeight) / 2);
    }
    QScrollBar& horizontal = *horizontalScrollBar();
    const int x = MARGIN + qRound(position.column * m_cellWidth);
    if (x < horizontal.value() || x > horizontal.value() + area.width() - MARGIN) {
        // Puts the position in the middle of the width; near the left edge the value goes below 0
        // and the scroll bar clamps it.
        horizontal.setValue(x - area.width() / 2);
    }
}

} // namespace quelltruhe
