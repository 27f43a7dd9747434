#pragma once
// The line numbers left of the editor's text. The editor keeps room for it with a viewport
// margin, so the editor's own place in the window stays as it was.

#include <QWidget>

class QPlainTextEdit;

namespace quelltruhe {

class LineNumberMargin : public QWidget {
    Q_OBJECT
  public:
    // A child of `editor` that follows its scrolling and its current line.
    explicit LineNumberMargin(QPlainTextEdit& editor);

    // Room for the digits of `lineCount` (at least two, so the margin does not jump while a short
    // text grows) and a gap on each side.
    static int widthFor(int lineCount, const QFontMetrics& metrics);
    int wantedWidth() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPlainTextEdit& m_editor;
};

} // namespace quelltruhe
