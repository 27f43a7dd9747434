#include "ui/Geometry.h"

namespace quelltruhe {
namespace {

// Between the window's edges and the widgets, and between the list and the panel.
constexpr int MARGIN = 5;

} // namespace

SplitterGap splitterGap(int splitOffset) {
    const int listEdge = MARGIN + LIST_START_WIDTH + splitOffset;
    return {listEdge, listEdge + MARGIN};
}

WindowLayout computeLayout(QSize inner, int splitOffset, LayoutPass pass) {
    const int w = inner.width();
    const int h = inner.height();
    const int p = w - splitOffset;
    // C++ division truncates toward zero, as the layout wants for narrow windows.
    const int q = (p - 188) / 4;

    const SplitterGap gap = splitterGap(splitOffset);

    WindowLayout layout;
    layout.fileList = QRect(MARGIN, MARGIN, gap.listEdge - MARGIN, h - 2 * MARGIN);
    layout.nameColumnWidth = splitOffset + 160;
    layout.tabPanel = QRect(gap.panelEdge, MARGIN, w - gap.panelEdge - MARGIN, h - 2 * MARGIN);
    layout.htmlView = QRect(5, pass == LayoutPass::First ? 7 : 5, p - 183, h - 46);
    layout.nameField = QRect(5, 7, q * 3, 25);
    layout.saveButton = QRect(q * 3 + 10, 5, q, 30);
    layout.editor = QRect(5, 40, p - 183, h - 80);
    return layout;
}

QPoint centredPosition(QSize screen, QSize outer) {
    const QSize clamped = outer.boundedTo(screen);
    return QPoint((screen.width() - clamped.width()) / 2, (screen.height() - clamped.height()) / 2);
}

} // namespace quelltruhe
