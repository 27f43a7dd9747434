/*
 * Copies the blanks before the cursor to the new line, with the changes grouped in one edit block.
 */
#include "ui/editor/AutoIndent.h"

#include <QTextBlock>
#include <QTextCursor>

namespace quelltruhe {
namespace {

QString indentationBefore(const QString& line, int column) {
    int end = 0;
    while (end < column && (line[end] == u' ' || line[end] == u'\t')) {
        ++end;
    }
    return line.left(end);
}

} // namespace

void insertIndentedLineBreak(QTextCursor& cursor) {
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Read after the removal and before the break, while the cursor is still in the old line; with
    // the cursor after the first of two tabs, one tab is copied.
    const QString indentation = indentationBefore(cursor.block().text(), cursor.positionInBlock());
    cursor.insertBlock();
    cursor.insertText(indentation);
    cursor.endEditBlock();
}

} // namespace quelltruhe
