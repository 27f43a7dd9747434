#include "ui/Editor.h"

#include "ui/editor/AutoIndent.h"
#include "ui/editor/CurrentLineMark.h"
#include "ui/editor/EditorColouring.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/GoToLine.h"
#include "ui/editor/LineNumberMargin.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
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

bool isPlainLineBreak(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

} // namespace

Editor::Editor(QWidget* parent)
    : QPlainTextEdit(parent), m_lineNumbers(new LineNumberMargin(*this)),
      m_findBar(new FindBar(*this)) {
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
    connect(this, &QPlainTextEdit::blockCountChanged, this, &Editor::updateMargins);
    connect(m_findBar, &FindBar::closeRequested, this, &Editor::closeFindBar);
    markCurrentLine(*this);
    updateMargins();
}

void Editor::setEditorText(const std::string& text) {
    const QScopedValueRollback quiet(m_quiet, true);
    DecodedText decoded = decodeText(text);
    m_encoding = decoded.encoding;
    // A CR on its own would make a second paragraph in the document.
    setPlainText(
        withStandIns(decoded.text, true).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A new file is the floor of the undo history: no undo leads into the previous one.
    document()->clearUndoRedoStacks();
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

void Editor::colourWith(const Vocabulary& vocabulary) {
    if (m_colouring == nullptr) {
        m_colouring = new EditorColouring(
            *this, [this] { return firstVisibleBlock(); }, vocabulary, m_encoding);
    }
}

void Editor::goToLine(int line) {
    quelltruhe::goToLine(*this, line);
}

void Editor::openFindBar(bool withReplace) {
    const QString selected = textCursor().selectedText();
    m_findBar->prepare(withReplace,
                       selected.contains(QChar::ParagraphSeparator) ? QString() : selected);
    m_findBar->show();
    updateMargins();
}

bool Editor::findInEditor(const QString& text, FindOptions options, FindDirection direction) {
    m_findBar->setQuery(text, options);
    return m_findBar->find(direction);
}

void Editor::closeFindBar() {
    m_findBar->hide();
    updateMargins();
    setFocus(Qt::OtherFocusReason);
}

void Editor::run(EditorCommand command) {
    switch (command) {
    case EditorCommand::GoToLine:
        askAndGoToLine(*this);
        break;
    case EditorCommand::Find:
    case EditorCommand::Replace:
        openFindBar(command == EditorCommand::Replace);
        break;
    case EditorCommand::FindNext:
    case EditorCommand::FindPrevious:
        if (m_findBar->text().isEmpty()) {
            openFindBar(false);
        } else {
            // The bar says itself when there is no match.
            (void)m_findBar->find(command == EditorCommand::FindNext ? FindDirection::Forward
                                                                     : FindDirection::Backward);
        }
        break;
    }
}

bool Editor::event(QEvent* event) {
    // Claimed before any shortcut of the window, also when the key comes from the find bar.
    if (event->type() == QEvent::ShortcutOverride &&
        editorCommandFor(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void Editor::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<EditorCommand> command = editorCommandFor(*event)) {
        run(*command);
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_findBar->isHidden()) {
        closeFindBar();
        return;
    }
    // Shift+Enter too makes a plain line break (CR LF on saving), not a line separator inside
    // the line.
    if (isPlainLineBreak(*event)) {
        QTextCursor cursor = textCursor();
        insertIndentedLineBreak(cursor);
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Editor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeMargins();
}

void Editor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMargins();
    }
}

void Editor::updateMargins() {
    const int top = m_findBar->isHidden() ? 0 : m_findBar->sizeHint().height();
    setViewportMargins(m_lineNumbers->wantedWidth(), top, 0, 0);
    placeMargins();
}

void Editor::placeMargins() {
    const QRect view = viewport()->geometry();
    const QMargins margins = viewportMargins();
    m_lineNumbers->setGeometry(view.left() - margins.left(), view.top(), margins.left(),
                               view.height());
    m_findBar->setGeometry(view.left() - margins.left(), view.top() - margins.top(),
                           view.width() + margins.left(), margins.top());
}

} // namespace quelltruhe
