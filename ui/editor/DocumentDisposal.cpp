#include "ui/editor/DocumentDisposal.h"

#include "ui/TimeSlice.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimerEvent>

namespace quelltruhe {
namespace {

// About 1.5 ms of removing ordinary lines; pieces go for this long at a time.
constexpr int PIECE_CHARACTERS = 64 * 1024;
constexpr qint64 SLICE_MS = 8;

} // namespace

DocumentDisposal::~DocumentDisposal() {
    qDeleteAll(m_documents);
}

void DocumentDisposal::dispose(QTextDocument* document) {
    // Not freed along with its former owner meanwhile.
    document->setParent(nullptr);
    // No undo steps for the pieces, and none kept of the user's edits.
    document->setUndoRedoEnabled(false);
    m_documents.push_back(document);
    if (!m_slices.isActive()) {
        m_slices.start(0, this);
    }
}

void DocumentDisposal::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_slices.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!runSlice(SLICE_MS, [this] { return freePiece(); })) {
        m_slices.stop();
    }
}

// Whole lines from the end: a piece inside a line would make the document lay that line out
// again, which for a line of some MB takes longer than freeing the whole document.
bool DocumentDisposal::freePiece() {
    if (m_documents.empty()) {
        return false;
    }
    QTextDocument* document = m_documents.front();
    const QTextBlock first =
        document->findBlock(std::max(0, document->characterCount() - PIECE_CHARACTERS));
    if (first.position() == 0) {
        delete document;
        m_documents.pop_front();
        return true;
    }
    QTextCursor piece(document);
    piece.movePosition(QTextCursor::End);
    piece.setPosition(first.position() - 1, QTextCursor::KeepAnchor);
    piece.removeSelectedText();
    return true;
}

} // namespace quelltruhe
