#include "ui/Editor.h"

#include "highlight/HtmlEscape.h"
#include "ui/TimeSlice.h"
#include "ui/editor/AutoIndent.h"
#include "ui/editor/CurrentLineMark.h"
#include "ui/editor/DocumentDisposal.h"
#include "ui/editor/EditorColouring.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/GoToLine.h"
#include "ui/editor/LineNumberMargin.h"
#include "ui/editor/SteadyCursor.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <utility>

namespace quelltruhe {
namespace {

// A key that only changes what the next key means.
bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The characters the text document takes for its own structure (paragraph separator, frame
// marks), each held in the document as a lone low surrogate: no decoded text contains one, so
// the exchange is undone exactly. A low surrogate after a high one is the second half of a
// character beyond the 16-bit range (U+1F400, say), never a stand-in.
constexpr std::array<std::pair<char16_t, char16_t>, 3> RESERVED_STAND_INS = {
    {{0x2029, 0xDC00}, {0xFDD0, 0xDC01}, {0xFDD1, 0xDC02}}};

QString withStandIns(QString text, bool forward) {
    bool afterHighSurrogate = false;
    for (QChar& c : text) {
        const bool secondHalf = std::exchange(afterHighSurrogate, c.isHighSurrogate());
        if (secondHalf) {
            continue;
        }
        for (const auto& [reserved, standIn] : RESERVED_STAND_INS) {
            if (c.unicode() == (forward ? reserved : standIn)) {
                c = QChar(forward ? standIn : reserved);
                break;
            }
        }
    }
    return text;
}

// A piece of the text (about this many bytes) goes into the document at a time, decoded as it
// goes in, and pieces go in for this long at a time, so that filling a large text never holds
// the window up.
constexpr std::size_t FILL_PIECE = 16 * 1024;
constexpr qint64 FILL_SLICE_MS = 12;

// Where the piece of `bytes` that begins at `begin` ends: about `length` bytes on, never inside
// a character or between the CR and the LF of a line break.
std::size_t pieceEnd(std::string_view bytes, std::size_t begin, std::size_t length,
                     TextEncoding::Kind kind) {
    const auto insideCharacter = [&](std::size_t at) {
        return kind == TextEncoding::Kind::Utf8 &&
               (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
    };
    std::size_t end = std::min(begin + length, bytes.size());
    while (end < bytes.size() &&
           (insideCharacter(end) || (bytes[end - 1] == '\r' && bytes[end] == '\n'))) {
        ++end;
    }
    return end;
}

bool isPlainLineBreak(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

} // namespace

Editor::Editor(QWidget* parent)
    : QPlainTextEdit(parent),
      m_lineNumbers(new LineNumberMargin(
          *this, [this] { return firstVisibleBlock(); },
          [this](const QTextBlock& block) {
              return blockBoundingGeometry(block).translated(contentOffset());
          })),
      m_findBar(new FindBar(*this, [this] { ensureFilled(); })),
      m_disposal(new DocumentDisposal(this)) {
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
    keepCursorSteadyOnLongLines(*this);
    matchPageTabs();
    updateMargins();
}

void Editor::setEditorText(std::string text, Placement placement) {
    if (placement == Placement::Kept) {
        // Until the filling reaches the place, the text shows its top.
        m_waitingPlace = m_readerPlace.wanted(textPlace());
        m_readerPlace.shown(*m_waitingPlace, {});
    } else {
        m_waitingPlace.reset();
        m_readerPlace.forget();
    }
    m_slices.stop();
    m_findBar->forgetResult();
    m_waitingLine.reset();
    keep(std::move(text));
    m_filled = false;
    if (!document()->isEmpty()) {
        const QScopedValueRollback quiet(m_quiet, true);
        replaceDocument();
    }
    if (isVisible()) {
        startFilling();
    }
}

// The previous file's text goes now rather than staying in memory until shown, but in slices:
// the editor goes on with a new document of the same look.
void Editor::replaceDocument() {
    QTextDocument* left = document();
    auto* fresh = new QTextDocument(this);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(left->defaultFont());
    fresh->setDefaultTextOption(left->defaultTextOption());
    fresh->setDocumentMargin(left->documentMargin());
    // Before the editor lets it go: it frees a document of its own at once.
    m_disposal->dispose(left);
    setDocument(fresh);
    if (m_colouring != nullptr) {
        m_colouring->followDocument();
    }
}

// Swapped rather than assigned: assigning a short string, which the string holds in itself, would
// keep the room of a long text.
void Editor::keep(std::string text) {
    m_kept.swap(text);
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
    m_encoding = encodingOf(m_kept);
    m_filledUpTo = markLength(m_encoding);
    m_openLineLength = 0;
    // The pieces are one text: no undo step between them. Switching undo off also clears the
    // history, so a new file is its floor: no undo leads into the previous one.
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    // The beginning at once: a text of one piece is complete with it.
    appendPiece();
    // The cursor stood where the piece went in and was pushed to its end; a text opens at its top.
    setTextCursor(QTextCursor(document()));
    if (m_filledUpTo >= m_kept.size()) {
        finishFilling();
        return;
    }
    setReadOnly(true);
    m_slices.start(0, this);
    showWhatWaits();
}

bool Editor::appendPiece() {
    if (m_filledUpTo >= m_kept.size()) {
        return false;
    }
    // The document lays a line out anew each time a piece is added to it, so a piece that goes
    // on a long line is as long as the line so far: a line of some MB is laid out a few times,
    // not once per FILL_PIECE.
    const std::size_t end =
        pieceEnd(m_kept, m_filledUpTo, std::max(FILL_PIECE, m_openLineLength), m_encoding.kind);
    QString piece =
        withStandIns(decodePiece(std::string_view(m_kept).substr(m_filledUpTo, end - m_filledUpTo),
                                 m_encoding.kind),
                     true);
    // A CR on its own would make a second paragraph in the document.
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QScopedValueRollback quiet(m_quiet, true);
    // In an edit block a cursor does not work out its x position, which would shape the whole
    // line it stands on, for every piece that goes on a long line.
    QTextCursor atEnd(document());
    atEnd.beginEditBlock();
    atEnd.movePosition(QTextCursor::End);
    atEnd.insertText(piece);
    atEnd.endEditBlock();
    const std::size_t lineBreak =
        std::string_view(m_kept).substr(0, end).find_last_of("\r\n", end, 2);
    m_openLineLength = lineBreak == std::string_view::npos || lineBreak < m_filledUpTo
                           ? m_openLineLength + (end - m_filledUpTo)
                           : end - lineBreak - 1;
    m_filledUpTo = end;
    return true;
}

void Editor::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_slices.timerId()) {
        QPlainTextEdit::timerEvent(event);
        return;
    }
    if (!runSlice(FILL_SLICE_MS, [this] { return appendPiece(); })) {
        finishFilling();
        return;
    }
    showWhatWaits();
}

void Editor::finishFilling() {
    m_slices.stop();
    keep({});
    m_filled = true;
    setReadOnly(false);
    document()->setUndoRedoEnabled(true);
    showWhatWaits();
}

Editor::TextPlace Editor::textPlace() const {
    const QTextCursor cursor = textCursor();
    return {linePlaceOf(cursor.position()), linePlaceOf(cursor.anchor()),
            verticalScrollBar()->value(), horizontalScrollBar()->value()};
}

Editor::LinePlace Editor::linePlaceOf(int position) const {
    const QTextBlock block = document()->findBlock(position);
    return {block.blockNumber(), position - block.position()};
}

int Editor::positionOf(LinePlace place) const {
    const QTextBlock block =
        document()->findBlockByNumber(std::min(place.line, document()->blockCount() - 1));
    return block.position() + std::min(place.column, block.length() - 1);
}

void Editor::showWhatWaits() {
    showWaitingPlace();
    showWaitingLine();
}

void Editor::showWaitingPlace() {
    if (!m_waitingPlace) {
        return;
    }
    // The reader went elsewhere meanwhile.
    if (textPlace() != TextPlace{}) {
        m_waitingPlace.reset();
        m_readerPlace.forget();
        return;
    }
    // The lines on screen from the top line down, and both ends of the selection.
    const TextPlace wanted = *m_waitingPlace;
    const int linesOnScreen = viewport()->height() / std::max(fontMetrics().lineSpacing(), 1);
    if (!holdsLine(
            std::max({wanted.cursor.line, wanted.anchor.line, wanted.top + linesOnScreen}))) {
        return;
    }
    m_waitingPlace.reset();
    QTextCursor cursor(document());
    cursor.setPosition(positionOf(wanted.anchor));
    cursor.setPosition(positionOf(wanted.cursor), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(wanted.top);
    horizontalScrollBar()->setValue(wanted.left);
    m_readerPlace.shown(wanted, textPlace());
}

void Editor::whenLineFilled(int line, std::function<void()> show) {
    m_waitingLine = {line, std::move(show)};
    showWaitingLine();
}

void Editor::showWaitingLine() {
    if (m_waitingLine && holdsLine(m_waitingLine->line)) {
        std::exchange(m_waitingLine, std::nullopt)->show();
    }
}

// Whole: a line still being filled may grow.
bool Editor::holdsLine(int line) const {
    return m_filled || document()->blockCount() > line + 1;
}

QString Editor::fileText() const {
    // toPlainText() would turn non-breaking spaces into spaces; the raw text keeps every
    // character and separates paragraphs by U+2029.
    const QString raw = document()->toRawText();
    // Copied line by line into room made once: replacing each separator in place moved the rest
    // of the text again every few hundred lines, half a second for a text of 20 MB.
    QString text;
    text.reserve(raw.size() + document()->blockCount() - 1);
    qsizetype from = 0;
    for (qsizetype at = 0; (at = raw.indexOf(QChar::ParagraphSeparator, from)) >= 0;
         from = at + 1) {
        text.append(QStringView(raw).sliced(from, at - from)).append(u"\r\n");
    }
    text.append(QStringView(raw).sliced(from));
    return withStandIns(std::move(text), false);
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

void Editor::colourWith(const Vocabulary& vocabulary) {
    if (m_colouring == nullptr) {
        m_colouring = new EditorColouring(
            *this, [this] { return firstVisibleBlock(); }, vocabulary, m_encoding);
    }
}

void Editor::goToLine(int line) {
    ensureFilled();
    quelltruhe::goToLine(*this, line);
}

void Editor::openFindBar(bool withReplace) {
    ensureFilled();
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
    ensureFilled();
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
    case EditorCommand::Redo:
        // The find bar's fields have their own history.
        if (hasFocus()) {
            redo();
        }
        break;
    }
}

bool Editor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const std::optional<EditorCommand> command =
            editorCommandFor(*static_cast<QKeyEvent*>(event));
        // Claimed before any shortcut of the window, also when the key comes from the find bar;
        // F3 only while there is a search of the editor's own to go on with.
        const bool goesOn =
            command == EditorCommand::FindNext || command == EditorCommand::FindPrevious;
        if (command && !(goesOn && m_findBar->text().isEmpty())) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void Editor::keyPressEvent(QKeyEvent* event) {
    // A key that writes or moves the cursor finishes the filling first, however long that takes:
    // while the text is read-only it would be dropped unseen.
    if (!m_filled && !isModifier(event->key())) {
        ensureFilled();
    }
    if (const std::optional<EditorCommand> command = editorCommandFor(*event)) {
        run(*command);
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_findBar->isHidden()) {
        closeFindBar();
        return;
    }
    // Shift+Enter too makes a plain line break (CR LF on saving), not a line separator inside
    // the line. None in a read-only editor.
    if (isPlainLineBreak(*event) && !isReadOnly()) {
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
        matchPageTabs();
        updateMargins();
    }
}

// Pasted and dropped text goes in as typed text does. Qt's own way builds a document of it first
// and copies that in, which about doubles the time of a paste of some MB.
void Editor::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasText()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

// A tab as wide as on the page, where it becomes spaces.
void Editor::matchPageTabs() {
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) *
                       double(expandedTab.size()));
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
