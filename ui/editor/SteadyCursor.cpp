#include "ui/editor/SteadyCursor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>

namespace quelltruhe {
namespace {

// Characters from which a line is too long to be drawn twice a second.
constexpr int LONG_LINE = 10'000;

class SteadyCursor : public QObject {
  public:
    explicit SteadyCursor(QPlainTextEdit& editor)
        : QObject(&editor), m_editor(editor),
          m_blinking(QGuiApplication::styleHints()->cursorFlashTime()) {
        editor.installEventFilter(this);
        connect(&editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { update(); });
    }
    ~SteadyCursor() override { QGuiApplication::styleHints()->setCursorFlashTime(m_blinking); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        return false;
    }

  private:
    void update() {
        const bool steady =
            m_editor.hasFocus() && m_editor.textCursor().block().length() > LONG_LINE;
        QGuiApplication::styleHints()->setCursorFlashTime(steady ? 0 : m_blinking);
    }

    QPlainTextEdit& m_editor;
    const int m_blinking;
};

} // namespace

void keepCursorSteadyOnLongLines(QPlainTextEdit& editor) {
    new SteadyCursor(editor); // owned by the editor
}

} // namespace quelltruhe
