/*
 * A first-in, first-out queue whose wait runs a nested Qt event loop only while nothing is queued;
 * post, called by a handler inside that loop, appends the event and quits the loop through
 * m_waiting.
 */
#include "ui/EventQueue.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace quelltruhe {

EventQueue::EventQueue() {
    m_timeout.setSingleShot(true);
    // The wait's own time-out must not queue anything; it only ends the wait.
    QObject::connect(&m_timeout, &QTimer::timeout, [this] {
        if (m_waiting) {
            m_waiting->quit();
        }
    });
}

void EventQueue::post(ProgramEvent event) {
    using Kind = ProgramEvent::Kind;
    // Only the last queued event is compared here: Resized, Timer, Resized keeps both size events.
    // A tick is looked for in the whole queue.
    const bool repeated = (event.kind == Kind::EditorChanged || event.kind == Kind::Resized) &&
                          !m_events.empty() && m_events.back() == event;
    const bool tickWaiting =
        event.kind == Kind::Timer && std::ranges::find(m_events, event) != m_events.end();
    if (!repeated && !tickWaiting) {
        m_events.push_back(event);
    }
    if (m_waiting) {
        m_waiting->quit();
    }
}

ProgramEvent EventQueue::wait(std::chrono::milliseconds timeout) {
    if (m_events.empty()) {
        QEventLoop loop;
        // Restores the earlier pointer on leaving the block, so a later post never quits a loop
        // that is gone.
        const QScopedValueRollback waiting(m_waiting, &loop);
        m_timeout.start(timeout);
        loop.exec();
        m_timeout.stop();
    }
    if (m_events.empty()) {
        return {};
    }
    const ProgramEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

bool EventQueue::holds(ProgramEvent::Kind kind) const {
    return std::ranges::any_of(m_events,
                               [kind](const ProgramEvent& event) { return event.kind == kind; });
}

} // namespace quelltruhe
