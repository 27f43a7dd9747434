#include "ui/search/ShowMatch.h"

#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/search/SearchResultModel.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <algorithm>

namespace quelltruhe {
namespace {

// Selects `length` characters from character `column` of block `line` - 1.
QTextCursor matchCursor(QTextDocument& document, int line, int column, int length) {
    const QTextBlock block = document.findBlockByNumber(line - 1);
    QTextCursor cursor(&document);
    if (!block.isValid())
        return cursor;
    const QString text = block.text();
    const int begin = utf16Index(text, column);
    const int end = begin + utf16Index(text.mid(begin), length + 1);
    cursor.setPosition(block.position() + begin);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    return cursor;
}

// Whether the expression gives up on `text` rather than finding nothing: indexOf and lastIndexOf
// answer -1 either way, a global match ends on an iterator that is no longer valid.
bool givesUpOn(const QRegularExpression& expression, const QString& text) {
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext())
        (void)matches.next(); // only where the matches end counts
    return !matches.isValid();
}

} // namespace

int pageColumn(const QString& line, int column) {
    int page = 1;
    const int end = utf16Index(line, column);
    for (int i = 0; i < end; ++i)
        page += line[i] == QLatin1Char('\t') ? 4 : 1;
    return page;
}

void showMatchInPage(HtmlView& view, int line, int column, int length) {
    view.showMatch(line, column, length);
}

PageFind findInPage(HtmlView& view, const QRegularExpression& expression, bool backward,
                    bool fromSelectionStart) {
    const QString text = view.pageText();
    const auto [line, column] = view.selectionStart();
    qsizetype from = column - 1;
    for (qsizetype at = 0, lines = 1; lines < line && at >= 0; ++lines) {
        at = text.indexOf(u'\n', at);
        from = at < 0 ? text.size() : at + 1 + column - 1;
        at = at < 0 ? at : at + 1;
    }
    QRegularExpressionMatch match;
    qsizetype found = -1;
    if (backward) {
        found = text.lastIndexOf(expression, std::max<qsizetype>(from - 1, 0), &match);
        if (found < 0)
            found = text.lastIndexOf(expression, text.size(), &match);
    } else {
        // A find that is not typing moves on past the match it stands on.
        const qsizetype start = fromSelectionStart ? from : from + 1;
        found = text.indexOf(expression, std::min(start, text.size()), &match);
        if (found < 0)
            found = text.indexOf(expression, 0, &match);
    }
    if (found < 0)
        return givesUpOn(expression, text) ? PageFind::GaveUp : PageFind::NotFound;
    // From a negative place lastIndexOf would count from the end.
    const qsizetype lineStart = found == 0 ? 0 : text.lastIndexOf(u'\n', found - 1) + 1;
    const int foundLine = int(text.first(lineStart).count(u'\n')) + 1;
    view.showMatch(foundLine, int(found - lineStart) + 1, int(match.capturedLength()));
    return PageFind::Found;
}

void showMatchInEditor(Editor& editor, int line, int column, int length) {
    editor.whenLineFilled(line - 1, [&editor, line, column, length] {
        editor.setTextCursor(matchCursor(*editor.document(), line, column, length));
        editor.ensureCursorVisible();
    });
}

} // namespace quelltruhe
