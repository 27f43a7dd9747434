/*
 * Switches the application's cursor blinking off and on as focus and cursor move. One object per
 * editor watches both and lets update decide anew each time.
 */
#include "ui/editor/SteadyCursor.h"

#include "ui/editor/LongLine.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>

namespace quelltruhe {
namespace {

// The system's setting, taken before any editor changes it.
int systemBlinking() {
    // Read once only: an editor made while another has blinking off would otherwise take 0 for the
    // system's setting.
    static const int blinking = QGuiApplication::styleHints()->cursorFlashTime();
    return blinking;
}

class SteadyCursor : public QObject {
  public:
    explicit SteadyCursor(QPlainTextEdit& editor) : QObject(&editor), m_editor(editor) {
        (void)systemBlinking(); // taken now, before this editor changes it
        editor.installEventFilter(this);
        connect(&editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { update(); });
    }
    // The editor may go while blinking is off, and no later event of its own would bring it back.
    ~SteadyCursor() override {
        QGuiApplication::styleHints()->setCursorFlashTime(systemBlinking());
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        // The event is only watched; the editor must still handle it.
        return false;
    }

  private:
    void update() {
        // The cursor can also be moved by code while another field has the focus, and that field
        // should keep blinking.
        const bool steady = m_editor.hasFocus() && isLongLine(m_editor.textCursor().block());
        QGuiApplication::styleHints()->setCursorFlashTime(steady ? 0 : systemBlinking());
    }

    QPlainTextEdit& m_editor;
};

} // namespace

void keepCursorSteadyOnLongLines(QPlainTextEdit& editor) {
    new SteadyCursor(editor); // owned by the editor
}

} // namespace quelltruhe
