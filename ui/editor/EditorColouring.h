#pragma once
// The page's colours in the editor. Only the lines on screen and a few around them are coloured,
// each when it comes into view or changes, so the size of the text costs nothing; a line too long
// to be coloured at the speed of typing stays plain. The colours are layout formats of the lines,
// not part of the text: they make no undo step and no change.

#include "ui/TextCodec.h"

#include <QObject>
#include <functional>

class QPlainTextEdit;
class QTextBlock;

namespace quelltruhe {

class Vocabulary;

class EditorColouring : public QObject {
    Q_OBJECT
  public:
    // Colours `editor` from now on with `vocabulary`, reading each line as the bytes of
    // `encoding`; both must outlive it. `firstVisibleBlock` is the editor's own (a protected
    // member of QPlainTextEdit).
    EditorColouring(QPlainTextEdit& editor, std::function<QTextBlock()> firstVisibleBlock,
                    const Vocabulary& vocabulary, const TextEncoding& encoding);

    // Colours the editor's document from now on, after the editor was given a new one.
    void followDocument();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void colourLinesInView();
    void colourLine(QTextBlock& block);
    void leaveUncoloured(QTextBlock& block);
    void forgetLines(int position, int added);

    QPlainTextEdit& m_editor;
    std::function<QTextBlock()> m_firstVisibleBlock;
    const Vocabulary& m_vocabulary;
    const TextEncoding& m_encoding;
    QMetaObject::Connection m_changes;
};

} // namespace quelltruhe
