#pragma once
// Frees the documents of texts the editor has left. Freeing a document of some MB at once holds
// the window up for as long as a click may take altogether, so its text goes from the end a piece
// at a time, in slices between the window's events, and the document itself once little is left.

#include <QBasicTimer>
#include <QObject>
#include <deque>

class QTextDocument;

namespace quelltruhe {

class DocumentDisposal : public QObject {
  public:
    explicit DocumentDisposal(QObject* parent) : QObject(parent) {}
    ~DocumentDisposal() override;

    // Takes `document`, which nothing may show or hold any more, and frees it before long.
    void dispose(QTextDocument* document);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    // Removes a piece from the end of the first document, or frees it; false when none is left.
    bool freePiece();

    std::deque<QTextDocument*> m_documents;
    QBasicTimer m_slices;
};

} // namespace quelltruhe
