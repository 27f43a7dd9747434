#include "ui/Geometry.h"

namespace quelltruhe {

WindowLayout computeLayout(QSize inner, int splitOffset, LayoutPass pass) {
    const int w = inner.width();
    const int h = inner.height();
    const int p = w - splitOffset;
    // C++ division truncates toward zero, as the layout wants for narrow windows.
    const int q = (p - 188) / 4;

    WindowLayout layout;
    layout.fileList = QRect(5, 5, splitOffset + 150, h - 10);
    layout.nameColumnWidth = splitOffset + 160;
    layout.tabPanel = QRect(splitOffset + 160, 5, p - 165, h - 10);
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
