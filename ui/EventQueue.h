#pragma once
// The program's events in the order they arrived. Waiting runs Qt's own event processing, which
// is where signals and input post new events.

#include "ui/ProgramEvent.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <deque>

namespace quelltruhe {

class EventQueue {
  public:
    EventQueue();

    // Appends the event. As with the window system's own messages, a timer tick waits only once
    // (a second tick while one is queued is dropped), and repeated editor changes or size
    // changes with nothing between them count as one.
    void post(ProgramEvent event);

    // The oldest event; when there is none, processes Qt events until one is posted or `timeout`
    // passes, which gives an idle event.
    ProgramEvent wait(std::chrono::milliseconds timeout);

    bool empty() const { return m_events.empty(); }
    // Whether an event of that kind waits.
    bool holds(ProgramEvent::Kind kind) const;

  private:
    std::deque<ProgramEvent> m_events;
    QEventLoop* m_waiting = nullptr;
    QTimer m_timeout;
};

} // namespace quelltruhe
