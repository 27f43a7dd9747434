#pragma once
// Showing one match of the open file: in the page, scrolled into view and marked, and in the
// editor, whose cursor goes to the match with the match selected.

#include <QString>

class QRegularExpression;

namespace quelltruhe {

class Editor;
class HtmlView;

// The page's column of character `column` (1-based) of `line`: each tab before it is four
// characters on the page, each character beyond the 16-bit range two, as in its UTF-16 lines.
int pageColumn(const QString& line, int column);

// `line` 1-based; `column` 1-based and `length` in the page's characters.
void showMatchInPage(HtmlView& view, int line, int column, int length);

enum class PageFind { Found, NotFound, GaveUp };

// Finds `expression` in the page from its selection on (backward: before it), round the end;
// `fromSelectionStart` while the user types, so that the match grows with the text. GaveUp when
// the expression took more steps than the matcher allows (see FoundMatch).
PageFind findInPage(HtmlView& view, const QRegularExpression& expression, bool backward,
                    bool fromSelectionStart);

// `line` 1-based; `column` 1-based and `length` in characters of the line. The match is selected
// once the editor holds its line.
void showMatchInEditor(Editor& editor, int line, int column, int length);

} // namespace quelltruhe
