/*
 * Sees the application's events before their receivers do and sorts out those aimed at one window.
 * A matching key is swallowed and ends up as a queued command, while a left-button event is queued
 * and still reaches its widget. Nothing is carried out here; whoever reads the queue acts on it.
 */
#include "ui/InputFilter.h"

#include "ui/EventQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace quelltruhe {
namespace {

std::optional<Command> shortcutCommand(const QKeyEvent& key) {
    // Ctrl must be the only modifier apart from the keypad flag, so Ctrl+Shift+X gives no command.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) {
        return std::nullopt;
    }
    switch (key.key()) {
    case Qt::Key_X:
        return Command::CutInEditor;
    case Qt::Key_A:
        return Command::SelectAllInEditor;
    default:
        return std::nullopt;
    }
}

} // namespace

// Only references are kept, so the window, the field and the queue must outlive the filter.
InputFilter::InputFilter(QWidget& window, const QWidget& nameField, EventQueue& queue)
    : m_window(window), m_nameField(nameField), m_queue(queue) {
    qApp->installEventFilter(this);
}

InputFilter::~InputFilter() {
    qApp->removeEventFilter(this);
}

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // The focus test comes first because takeShortcut already accepts the event and may post.
        return belongsToWindow(watched) && !focusKeepsShortcuts() && takeShortcut(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (belongsToWindow(watched)) {
            noteMouseButton(event);
        }
        return false;
    default:
        return false;
    }
}

bool InputFilter::belongsToWindow(QObject* watched) const {
    if (watched->isWidgetType()) {
        // A dialog is its own window(), even when this window owns it, so its input is left alone.
        return static_cast<QWidget*>(watched)->window() == &m_window;
    }
    return watched->isWindowType() && watched == m_window.windowHandle();
}

bool InputFilter::focusKeepsShortcuts() const {
    const QWidget* focus = QApplication::focusWidget();
    // Without a focus widget the cast gives null, and the shortcut is taken.
    return focus != &m_nameField && qobject_cast<const QLineEdit*>(focus) != nullptr;
}

bool InputFilter::takeShortcut(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<Command> command = shortcutCommand(*key);
    if (!command) {
        return false;
    }
    // Accepting the override keeps any other shortcut from taking the key; the key press that
    // follows becomes the command and goes to no widget.
    key->accept();
    if (event->type() == QEvent::KeyPress) {
        m_queue.post(commandEvent(*command));
    }
    return true;
}

void InputFilter::noteMouseButton(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return;
    }
    // A press stamped 5000 is posted once and dropped when a parent gets it; a release also
    // stamped 5000 differs in type and still counts.
    if (event->type() == m_lastButtonEventType && mouse->timestamp() == m_lastButtonTimestamp) {
        return;
    }
    m_lastButtonEventType = event->type();
    m_lastButtonTimestamp = mouse->timestamp();
    m_queue.post({event->type() == QEvent::MouseButtonPress
                      ? ProgramEvent::Kind::LeftButtonPressed
                      : ProgramEvent::Kind::LeftButtonReleased});
}

} // namespace quelltruhe
