/*
 * Moves the cursor by line number, converting between the user's count from 1 and Qt's block
 * numbers from 0.
 */
#include "ui/editor/GoToLine.h"

#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

namespace quelltruhe {

void goToLine(QPlainTextEdit& editor, int line) {
    QTextDocument& document = *editor.document();
    // A document has at least one block, so the range is never empty. In a text of 120 lines, 500
    // becomes 120 and thus block 119.
    const int number = std::clamp(line, 1, document.blockCount());
    editor.setTextCursor(QTextCursor(document.findBlockByNumber(number - 1)));
    editor.centerCursor();
}

void askAndGoToLine(QPlainTextEdit& editor) {
    const int lines = editor.document()->blockCount();
    bool ok = false;
    const int line = QInputDialog::getInt(&editor, QStringLiteral("Go to Line"),
                                          QStringLiteral("Zeile (1 bis %1):").arg(lines),
                                          editor.textCursor().blockNumber() + 1, 1, lines, 1, &ok);
    if (ok) {
        goToLine(editor, line);
    }
}

} // namespace quelltruhe
