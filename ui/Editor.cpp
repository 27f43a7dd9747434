#include "ui/Editor.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <array>
#include <utility>

namespace quelltruhe {
namespace {

// The characters the text document takes for its own structure (paragraph separator, frame
// marks), each held in the document as a lone low surrogate: no decoded text contains one, so
// the exchange is undone exactly.
constexpr std::array<std::pair<char16_t, char16_t>, 3> RESERVED_STAND_INS = {
    {{0x2029, 0xDC00}, {0xFDD0, 0xDC01}, {0xFDD1, 0xDC02}}};

QString withStandIns(QString text, bool forward) {
    for (QChar& c : text) {
        for (const auto& [reserved, standIn] : RESERVED_STAND_INS) {
            if (c.unicode() == (forward ? reserved : standIn)) {
                c = QChar(forward ? standIn : reserved);
                break;
            }
        }
    }
    return text;
}

} // namespace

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
    const QScopedValueRollback quiet(m_quiet, true);
    DecodedText decoded = decodeText(text);
    m_encoding = decoded.encoding;
    // A CR on its own would make a second paragraph in the document.
    setPlainText(
        withStandIns(decoded.text, true).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString Editor::fileText() const {
    // toPlainText() would turn non-breaking spaces into spaces; the raw text keeps every
    // character and separates paragraphs by U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return withStandIns(text, false);
}

std::string Editor::editorText() const {
    return encodeText(fileText(), m_encoding);
}

bool Editor::textFitsEncoding() const {
    return fitsEncoding(fileText(), m_encoding);
}

void Editor::convertToUtf8() {
    m_encoding = {TextEncoding::Kind::Utf8, true};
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
