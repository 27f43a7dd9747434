#pragma once
// The window's pixel arithmetic, free of widgets so it can be checked without a window. No value
// is clamped: a narrow window or a far splitter drag gives negative widths and heights.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quelltruhe {

// Every widget's rectangle. FileList and TabPanel are relative to the inner area below the menu
// bar; HtmlView, NameField, SaveButton and Editor to their tab page.
struct WindowLayout {
    QRect fileList;
    int nameColumnWidth = 0;
    QRect tabPanel;
    QRect htmlView;
    QRect nameField;
    QRect saveButton;
    QRect editor;
};

// The very first layout places the HtmlView two pixels lower than every later one.
enum class LayoutPass { First, Relayout };

// `inner` is the inner area below the menu bar; `splitOffset` the width added to the file list.
WindowLayout computeLayout(QSize inner, int splitOffset, LayoutPass pass);

// The file list's width at split offset 0.
inline constexpr int LIST_START_WIDTH = 150;

// The splitter: the 5-pixel gap from the file list's right edge to the tab panel's left edge, as
// x coordinates in the inner area.
struct SplitterGap {
    int listEdge = 0;
    int panelEdge = 0;
};
SplitterGap splitterGap(int splitOffset);

// Top-left corner that centres a window of `outer` size (clamped to the screen) on `screen`.
QPoint centredPosition(QSize screen, QSize outer);

} // namespace quelltruhe
