#pragma once
// Input the main window must see before any of its widgets: the shortcuts Ctrl+X and Ctrl+A,
// which a focused editor would otherwise claim for itself, and left-button presses and releases
// anywhere over the window, which drive the splitter. Installed on the application. The text
// fields the window has beside its own name field (find, replace, search, go to line) keep the
// two keys, as there they select and cut as in every field.

#include <QObject>

namespace quelltruhe {

class EventQueue;

class InputFilter : public QObject {
    Q_OBJECT
  public:
    InputFilter(QWidget& window, const QWidget& nameField, EventQueue& queue);
    ~InputFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool belongsToWindow(QObject* watched) const;
    bool focusKeepsShortcuts() const;
    bool takeShortcut(QEvent* event);
    void noteMouseButton(QEvent* event);

    QWidget& m_window;
    const QWidget& m_nameField;
    EventQueue& m_queue;
    // Qt hands an unhandled mouse event on to each parent widget, with the same time stamp;
    // one physical press or release counts once.
    int m_lastButtonEventType = 0;
    quint64 m_lastButtonTimestamp = 0;
};

} // namespace quelltruhe
