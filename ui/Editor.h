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

    // Replaces the whole text; reports no change.
    void setEditorText(const std::string& text);
    std::string editorText() const;
    // Whether editorText() can keep the encoding of the text set (see fitsEncoding).
    bool textFitsEncoding() const;
    // From now on editorText() gives UTF-8 with a byte-order mark.
    void convertToUtf8();

    // Moves the selection to the clipboard; reports no change.
    void cutQuietly();

  signals:
    // The user changed the text (typing, deleting, pasting, undo, the context menu's cut).
    void userEdited();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The document's text with the characters it reserves for itself given back.
    QString fileText() const;

    TextEncoding m_encoding;
    bool m_quiet = false;
};

} // namespace quelltruhe
