/*
 * Builds the session's objects on one another, in the order the header declares them, and hands
 * the queue, the commands and the window to the event loop; start comes before iterate or run.
 */
#include "ui/Session.h"

#include "ui/Editor.h"
#include "ui/EventLoop.h"
#include "ui/Geometry.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace quelltruhe {

Session::Session()
    : m_vocabulary(loadVocabulary(listFileName, m_listFileError)), m_window(m_queue),
      m_view(m_window, m_queue), m_commands(m_view, m_vocabulary),
      m_inputFilter(m_window, m_window.nameField(), m_queue),
      m_shareMenu(m_window, m_commands, m_vocabulary) {
    m_window.editor().colourWith(m_vocabulary);
}

Session::~Session() = default;

bool Session::start() {
    // Asking for the id makes Qt create the native window now, so that a failure is noticed before
    // anything is shown or the timer starts.
    m_window.winId();
    if (!m_window.windowHandle()) {
        return false;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        m_window.move(area.topLeft() +
                      centredPosition(area.size(), m_window.frameGeometry().size()));
    }
    m_window.show();
    m_window.startTicking();
    return true;
}

LoopStep Session::iterate() {
    return runIteration(m_queue, m_commands, m_window);
}

void Session::run() {
    runEventLoop(m_queue, m_commands, m_window);
}

} // namespace quelltruhe
