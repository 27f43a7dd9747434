#include "ui/Editor.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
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

// A piece of the text goes into the document at a time, and pieces go in for this long at a
// time, so that filling a large text never holds the window up.
constexpr qsizetype FILL_PIECE = 16 * 1024;
constexpr qint64 FILL_SLICE_MS = 12;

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
    m_slices.stop();
    m_filling.clear();
    m_kept = text;
    m_filled = false;
    if (!document()->isEmpty()) {
        // The previous file's text goes at once rather than staying in memory until shown.
        const QScopedValueRollback quiet(m_quiet, true);
        clear();
    }
    if (isVisible()) {
        startFilling();
    }
}

void Editor::ensureFilled() {
    if (m_filled) {
        return;
    }
    if (!m_slices.isActive()) {
        startFilling();
    }
    while (appendPiece()) {
    }
    finishFilling();
}

void Editor::showEvent(QShowEvent* event) {
    if (!m_filled && !m_slices.isActive()) {
        startFilling();
    }
    QPlainTextEdit::showEvent(event);
}

void Editor::startFilling() {
    const QScopedValueRollback quiet(m_quiet, true);
    DecodedText decoded = decodeText(m_kept);
    m_encoding = decoded.encoding;
    m_filling = withStandIns(std::move(decoded.text), true);
    m_filledUpTo = 0;
    // The pieces are one text: no undo step between them.
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    // The beginning at once: a text of one piece is complete with it.
    appendPiece();
    // The cursor stood where the piece went in and was pushed to its end; a text opens at its top.
    setTextCursor(QTextCursor(document()));
    if (m_filledUpTo >= m_filling.size()) {
        finishFilling();
        return;
    }
    setReadOnly(true);
    m_slices.start(0, this);
}

bool Editor::appendPiece() {
    if (m_filledUpTo >= m_filling.size()) {
        return false;
    }
    qsizetype end = std::min(m_filledUpTo + FILL_PIECE, m_filling.size());
    // A piece never ends inside a CR LF.
    if (end < m_filling.size() && m_filling.at(end - 1) == u'\r' && m_filling.at(end) == u'\n') {
        ++end;
    }
    QString piece = QStringView(m_filling).sliced(m_filledUpTo, end - m_filledUpTo).toString();
    // A CR on its own would make a second paragraph in the document.
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QScopedValueRollback quiet(m_quiet, true);
    QTextCursor atEnd(document());
    atEnd.movePosition(QTextCursor::End);
    atEnd.insertText(piece);
    m_filledUpTo = end;
    return true;
}

void Editor::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_slices.timerId()) {
        QPlainTextEdit::timerEvent(event);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < FILL_SLICE_MS) {
        if (!appendPiece()) {
            finishFilling();
            return;
        }
    }
}

void Editor::finishFilling() {
    m_slices.stop();
    m_filling = QString();
    m_kept = std::string();
    m_filled = true;
    setReadOnly(false);
    document()->setUndoRedoEnabled(true);
}

QString Editor::fileText() const {
    // toPlainText() would turn non-breaking spaces into spaces; the raw text keeps every
    // character and separates paragraphs by U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return withStandIns(text, false);
}

std::string Editor::editorText() const {
    if (!m_filled) {
        return m_kept;
    }
    return encodeText(fileText(), m_encoding);
}

bool Editor::textFitsEncoding() const {
    // Bytes not yet filled in are the file's own: they fit whatever they are.
    return !m_filled || fitsEncoding(fileText(), m_encoding);
}

void Editor::convertToUtf8() {
    // The encoding belongs to the decoded text, which a later filling would decode anew.
    ensureFilled();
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
