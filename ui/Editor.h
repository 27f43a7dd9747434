#pragma once
// The "Edit" tab's text editor. Its text goes in and out as bytes with CR LF line breaks, encoded
// the way it came in (see TextCodec), so an unchanged text gives back exactly the bytes it was
// given.

#include "ui/TextCodec.h"

#include <QPlainTextEdit>
#include <string>

namespace quelltruhe {

class Editor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Editor(QWidget* parent = nullptr);

    // Replaces the whole text; reports no change. A hidden editor only keeps the bytes and
    // fills its document when it is shown (or by ensureFilled), so that opening a file costs
    // nothing here until its text is looked at.
    void setEditorText(const std::string& text);
    // The text as bytes; before the document is filled, exactly the bytes given.
    std::string editorText() const;
    // Fills the document with the kept bytes now, for callers that work on the document.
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

  private:
    void fill(const std::string& text);

    // The bytes given while the document was not filled.
    std::string m_kept;
    bool m_filled = true;
    TextEncoding m_encoding;
    bool m_quiet = false;
};

} // namespace quelltruhe
