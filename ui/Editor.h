#pragma once
// The "Edit" tab's text editor. Its text goes in and out as bytes with CR LF line breaks, encoded
// the way it came in (see TextCodec), so an unchanged text gives back exactly the bytes it was
// given.

#include "ui/ReaderPlace.h"
#include "ui/TextCodec.h"
#include "ui/editor/EditorKeys.h"
#include "ui/editor/FindOptions.h"

#include <QBasicTimer>
#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <string>

namespace quelltruhe {

class DocumentDisposal;
class EditorColouring;
class FindBar;
class LineNumberMargin;
class Vocabulary;

class Editor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Editor(QWidget* parent = nullptr);

    // Replaces the whole text; reports no change. The editor keeps the bytes and fills its
    // document only when it is shown (or by ensureFilled): the beginning at once, the rest in
    // slices inside the event processing, read-only meanwhile. A new text stops the filling.
    //
    // Placement::Kept is for the text shown, changed: the line and column of the cursor and of
    // the other end of its selection, and the scroll position, stay (or those that an earlier kept
    // text wanted and could not show), as far as the new text allows, once the filling has
    // reached them. The place is given up should the reader scroll or click before then.
    void setEditorText(std::string text, Placement placement = Placement::Top);
    // The text as bytes; until the document is filled, exactly the bytes given.
    std::string editorText() const;
    // Whether editorText() can keep the encoding of the text set (see fitsEncoding).
    bool textFitsEncoding() const;
    // From now on editorText() gives UTF-8 with a byte-order mark.
    void convertToUtf8();
    // Fills the whole document now, for callers that work on the document.
    void ensureFilled();
    // Runs `show` once the 0-based line `line` is in the document whole: at once if it is, else
    // when the filling reaches it, so that marking a place in a large text hidden in its tab
    // need not fill it first. A new text drops it.
    void whenLineFilled(int line, std::function<void()> show);
    bool isFilled() const { return m_filled; }

    // Moves the selection to the clipboard; reports no change.
    void cutQuietly();

    // Shows the text in the page's colours from now on; `vocabulary` must outlive the editor.
    void colourWith(const Vocabulary& vocabulary);

    // The editor's own commands, for other ways in than their keys (Ctrl+G, Ctrl+F, Ctrl+H, F3).
    void goToLine(int line);
    void openFindBar(bool withReplace);
    // Selects the next match of `text` from the cursor, going round the text's end; the query
    // stays in the find bar, so F3 goes on from there. False when there is none.
    [[nodiscard]] bool findInEditor(const QString& text, FindOptions options,
                                    FindDirection direction = FindDirection::Forward);
    FindBar& findBar() const { return *m_findBar; }

  signals:
    // The user changed the text (typing, deleting, pasting, undo, the context menu's cut).
    void userEdited();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // A 0-based line and column.
    struct LinePlace {
        int line = 0;
        int column = 0;
        bool operator==(const LinePlace&) const = default;
    };
    // The cursor, the other end of its selection, and the scroll bars' values.
    struct TextPlace {
        LinePlace cursor;
        LinePlace anchor;
        int top = 0;
        int left = 0;
        bool operator==(const TextPlace&) const = default;
    };
    TextPlace textPlace() const;
    LinePlace linePlaceOf(int position) const;
    // The position of `place`, as near as the text allows.
    int positionOf(LinePlace place) const;
    // Shows what waits for the filling (the reader's place, a line's action) once the text has
    // reached it.
    void showWhatWaits();
    void showWaitingPlace();
    void showWaitingLine();
    bool holdsLine(int line) const;
    // The document's text with the characters it reserves for itself given back.
    QString fileText() const;
    void startFilling();
    // Appends the next piece of the text; false when none is left.
    bool appendPiece();
    void finishFilling();
    void run(EditorCommand command);
    void closeFindBar();
    // The line numbers and the shown find bar take their room inside the editor's frame.
    void matchPageTabs();
    void updateMargins();
    void placeMargins();
    void replaceDocument();
    // Keeps `text` as the bytes given, and lets the room of the bytes kept before go.
    void keep(std::string text);

    // The bytes given, while the document is not filled, and how far they are filled in.
    std::string m_kept;
    bool m_filled = true;
    std::size_t m_filledUpTo = 0;
    std::size_t m_openLineLength = 0; // the bytes of the last line filled in so far
    QBasicTimer m_slices;
    LineNumberMargin* m_lineNumbers;
    FindBar* m_findBar;
    DocumentDisposal* m_disposal;
    EditorColouring* m_colouring = nullptr;
    TextEncoding m_encoding;
    bool m_quiet = false;
    ReaderPlace<TextPlace> m_readerPlace;
    std::optional<TextPlace> m_waitingPlace;
    struct WaitingLine {
        int line;
        std::function<void()> show;
    };
    std::optional<WaitingLine> m_waitingLine;
};

} // namespace quelltruhe
