#pragma once
// The "Sourcecode" tab's page view. It shows source pages (and the blank page) of the page
// builder's fixed form: the `pre` element's lines in the faces and colours of the page's style
// sheet, on the page's background up to the view's edges. Only the lines on screen are laid out
// and painted, in a grid of equal character cells. It follows no links and keeps no history.
//
// Positions are 1-based page lines (the lines of the `pre` element) and 1-based columns counted
// in UTF-16 code units of the line's characters (as QString counts them).

#include "ui/ReaderPlace.h"
#include "ui/pageview/PageLoader.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace quelltruhe {

class HtmlView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    // Shows `page` (UTF-8 when valid, else Windows-1252) at its top left, dropping the selection;
    // "" shows an empty document. A large page is read by several threads at once.
    void showPage(std::string_view page);
    // Shows the page that `source` writes, as showPage does, once it is written and read, which
    // happens on another thread; until then the view shows what it showed, without its
    // selection, which belongs to the page that goes. A later showPage or showPageFrom wins: the
    // page asked for before is never shown.
    //
    // Placement::Kept is for a page that is the one shown, changed: it starts at the first line
    // and the left edge that the view shows when it is there (clamped to its length), or that an
    // earlier kept page wanted and could not show, should the reader not have scrolled since; the
    // selection stays as long as the page still has its lines and columns.
    void showPageFrom(PageLoader::PageSource source, Placement placement = Placement::Top);
    // A page asked for by showPageFrom is on its way.
    bool isLoadingPage() const { return m_awaitedPage != 0; }
    // Runs `action` on the page asked for last: at once, or once it is there. An action waiting
    // for a page gives way to a later one, and is dropped by a later page asked for.
    void onPageShown(std::function<void()> action);

    bool hasSelection() const;
    // The selected characters, lines joined by "\n"; "" without a selection.
    QString selectedText() const;
    // Selects `length` characters from `column` of `line` (both 1-based, clamped to the page)
    // and scrolls them into view. While a page is on its way, the match is in that page: it is
    // marked once the page is there (onPageShown).
    void showMatch(int line, int column, int length);

    // Where the character cell of `column` of `line` (both 1-based) has its top left corner, in
    // the viewport's coordinates as now scrolled.
    QPoint cellPosition(int line, int column) const;
    // Where the selection begins (or the place last clicked): 1-based line and column.
    std::pair<int, int> selectionStart() const;
    // The page's title, and its lines joined by "\n"; "" without a page.
    QString title() const;
    QString pageText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    // The selection as the X11 primary selection, which a middle click pastes elsewhere.
    void offerSelection() const;
    // A place between characters: 0-based line and column.
    struct Position {
        int line = 0;
        int column = 0;
        auto operator<=>(const Position&) const = default;
    };
    void dropSelection();
    // Whether the selection's ends lie within `page`.
    bool selectionFits(const PageModel* page) const;
    void setPage(std::shared_ptr<const PageModel> page, Placement placement);
    void receivePage(std::uint64_t request, std::shared_ptr<const PageModel> page);
    void updateFonts();
    void updateScrollBars();
    Position positionAt(QPoint point) const;
    // Scrolls towards `point` when it lies outside the viewport; true when it does.
    bool scrollTowards(QPoint point);
    void scrollToShow(Position position);
    void copySelection() const;
    std::pair<Position, Position> selection() const;
    // The view's scroll position: its top and left edge in the page, in pixels.
    struct ScrollPlace {
        int top = 0;
        int left = 0;
        bool operator==(const ScrollPlace&) const = default;
    };
    ScrollPlace scrollPlace() const;

    std::shared_ptr<const PageModel> m_page;
    std::vector<QFont> m_fonts;
    qreal m_cellWidth = 1;
    int m_lineHeight = 1;
    int m_ascent = 0;
    Position m_anchor;
    Position m_cursor;
    bool m_selecting = false;
    // While a drag is held outside the viewport, the page scrolls on at every tick.
    QBasicTimer m_dragScroll;
    QPoint m_dragPoint;
    // The request of the page on its way, 0 for none, and what to do once it is there.
    std::uint64_t m_awaitedPage = 0;
    Placement m_awaitedPlacement = Placement::Top;
    std::function<void()> m_onPageShown;
    ReaderPlace<ScrollPlace> m_readerPlace;
    // Last, so that it goes first: no page arrives at a view half gone.
    PageLoader m_loader;
};

} // namespace quelltruhe
