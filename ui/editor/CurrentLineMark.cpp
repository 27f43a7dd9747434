#include "ui/editor/CurrentLineMark.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace quelltruhe {
namespace {

// A shade darker than the page's background, which the editor shares.
const QColor CURRENT_LINE(0xF0, 0xEC, 0x9C);

void mark(QPlainTextEdit& editor) {
    QTextEdit::ExtraSelection line;
    line.format.setBackground(CURRENT_LINE);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = editor.textCursor();
    line.cursor.clearSelection();
    editor.setExtraSelections({line});
}

} // namespace

void markCurrentLine(QPlainTextEdit& editor) {
    QObject::connect(&editor, &QPlainTextEdit::cursorPositionChanged, &editor,
                     [&editor] { mark(editor); });
    mark(editor);
}

} // namespace quelltruhe
