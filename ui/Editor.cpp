#include "ui/Editor.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <utility>

namespace quelltruhe {

Editor::Editor(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Tab moves the focus on; the editor never receives a tab character from the keyboard.
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_quiet) {
            emit userEdited();
        }
    });
}

void Editor::setEditorText(const std::string& text) {
    if (isVisible()) {
        fill(text);
        return;
    }
    m_kept = text;
    m_filled = false;
    if (!document()->isEmpty()) {
        // The previous file's text goes at once rather than staying in memory until shown.
        const QScopedValueRollback quiet(m_quiet, true);
        clear();
    }
}

void Editor::ensureFilled() {
    if (!m_filled) {
        fill(std::exchange(m_kept, {}));
    }
}

void Editor::showEvent(QShowEvent* event) {
    ensureFilled();
    QPlainTextEdit::showEvent(event);
}

void Editor::fill(const std::string& text) {
    m_kept = {};
    m_filled = true;
    const QScopedValueRollback quiet(m_quiet, true);
    DecodedText decoded = decodeText(text);
    m_encoding = decoded.encoding;
    // A CR on its own would make a second paragraph in the document.
    setPlainText(decoded.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

std::string Editor::editorText() const {
    if (!m_filled) {
        return m_kept;
    }
    // toPlainText() would turn non-breaking spaces into spaces; the raw text keeps every
    // character and separates paragraphs by U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return encodeText(text, m_encoding);
}

void Editor::cutQuietly() {
    const QScopedValueRollback quiet(m_quiet, true);
    cut();
}

void Editor::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would insert a line separator inside the paragraph; every line break the user
    // types is to be a plain one (CR LF on saving).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(),
                        event->modifiers() & ~Qt::KeyboardModifiers(Qt::ShiftModifier),
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace quelltruhe
