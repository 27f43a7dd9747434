#include "ui/search/ShowMatch.h"

#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/search/SearchResultModel.h"

#include <QTextBlock>
#include <QTimer>

namespace quelltruhe {
namespace {

// Selects `length` characters from character `column` of block `line` - 1.
QTextCursor matchCursor(QTextDocument& document, int line, int column, int length) {
    const QTextBlock block = document.findBlockByNumber(line - 1);
    QTextCursor cursor(&document);
    if (!block.isValid())
        return cursor;
    const QString text = block.text();
    // The page keeps a UTF-8 file's byte-order mark, which is no character of the line.
    const int mark = line == 1 && text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const int begin = mark + utf16Index(text.mid(mark), column);
    const int end = begin + utf16Index(text.mid(begin), length + 1);
    cursor.setPosition(block.position() + begin);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

int pageColumn(const QString& line, int column) {
    int page = 1;
    const int end = utf16Index(line, column);
    for (int i = 0; i < end; ++i)
        if (!line[i].isLowSurrogate())
            page += line[i] == QLatin1Char('\t') ? 4 : 1;
    return page;
}

void showMatchInPage(HtmlView& view, int line, int column, int length) {
    // A large page becomes complete a moment after it is shown; the match may lie beyond what
    // is there so far.
    if (view.isCompleting()) {
        QTimer::singleShot(20, &view, [&view, line, column, length] {
            showMatchInPage(view, line, column, length);
        });
        return;
    }
    // The view's own selection marks the match: extra selections would outlive the document,
    // which the next page replaces, and take the view down with it.
    view.setTextCursor(matchCursor(*view.document(), line, column, length));
    view.ensureCursorVisible();
}

void showMatchInEditor(Editor& editor, int line, int column, int length) {
    editor.setTextCursor(matchCursor(*editor.document(), line, column, length));
    editor.ensureCursorVisible();
}

} // namespace quelltruhe
