#pragma once
// The line numbers left of the editor's text. The editor keeps room for it with a viewport
// margin, so the editor's own place in the window stays as it was.

#include <QRectF>
#include <QTextBlock>
#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace quelltruhe {

class LineNumberMargin : public QWidget {
    Q_OBJECT
  public:
    // The editor's first block in view and where a block stands in the viewport, which only the
    // editor itself can tell (both protected there). Asking by a point or a cursor instead would
    // lay out and shape the line first, for every paint: seconds for a line of some MB.
    using FirstVisibleBlock = std::function<QTextBlock()>;
    using BlockGeometry = std::function<QRectF(const QTextBlock&)>;

    // A child of `editor` that follows its scrolling and its current line.
    LineNumberMargin(QPlainTextEdit& editor, FirstVisibleBlock firstVisibleBlock,
                     BlockGeometry blockGeometry);

    // Room for the digits of `lineCount` (at least two, so the margin does not jump while a short
    // text grows) and a gap on each side.
    static int widthFor(int lineCount, const QFontMetrics& metrics);
    int wantedWidth() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPlainTextEdit& m_editor;
    FirstVisibleBlock m_firstVisibleBlock;
    BlockGeometry m_blockGeometry;
};

} // namespace quelltruhe
