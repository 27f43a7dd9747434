#pragma once
// The "Edit" tab's text editor. Its text goes in and out as bytes with CR LF line breaks, encoded
// the way it came in (see TextCodec), so an unchanged text gives back exactly the bytes it was
// given.

#include "ui/TextCodec.h"

#include <QBasicTimer>
#include <QPlainTextEdit>
#include <string>

namespace quelltruhe {

class Editor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Editor(QWidget* parent = nullptr);

    // Replaces the whole text; reports no change. The editor keeps the bytes and fills its
    // document only when it is shown (or by ensureFilled): the beginning at once, the rest in
    // slices inside the event processing, read-only meanwhile. A new text stops the filling.
    void setEditorText(const std::string& text);
    // The text as bytes; until the document is filled, exactly the bytes given.
    std::string editorText() const;
    // Whether editorText() can keep the encoding of the text set (see fitsEncoding).
    bool textFitsEncoding() const;
    // From now on editorText() gives UTF-8 with a byte-order mark.
    void convertToUtf8();
    // Fills the whole document now, for callers that work on the document.
    void ensureFilled();
    bool isFilled() const { return m_filled; }

    // Moves the selection to the clipboard; reports no change.
    void cutQuietly();

  signals:
    // The user changed the text (typing, deleting, pasting, undo, the context menu's cut).
    void userEdited();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    // The document's text with the characters it reserves for itself given back.
    QString fileText() const;
    void startFilling();
    // Appends the next piece of the text; false when none is left.
    bool appendPiece();
    void finishFilling();

    // The bytes given, while the document is not filled.
    std::string m_kept;
    bool m_filled = true;
    // The decoded text being filled in, and how far.
    QString m_filling;
    qsizetype m_filledUpTo = 0;
    QBasicTimer m_slices;
    TextEncoding m_encoding;
    bool m_quiet = false;
};

} // namespace quelltruhe
