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

// Top-left corner that centres a window of `outer` size (clamped to the screen) on `screen`.
QPoint centredPosition(QSize screen, QSize outer);

} // namespace quelltruhe
