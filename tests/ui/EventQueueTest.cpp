/*
 * Checks that an event queue keeps posting order while folding certain repeats, and that waiting
 * on it ends either at the timeout or at a post. Each test builds its own queue, so no state
 * carries over between them.
 */
#include "ui/EventQueue.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace quelltruhe;
using namespace std::chrono_literals;
using Kind = ProgramEvent::Kind;

namespace {

// The empty() check ends the loop before wait() could time out and append an Idle event that
// nobody posted.
QList<ProgramEvent> drain(EventQueue& queue) {
    QList<ProgramEvent> events;
    while (!queue.empty()) {
        events.append(queue.wait(0ms));
    }
    return events;
}

} // namespace

class EventQueueTest : public QObject {
    Q_OBJECT
  private slots:
    void keepsTheOrderAndFoldsRepeats();
    void waitTimesOutWithAnIdleEvent();
    void waitEndsWhenAnEventIsPosted();
};

void EventQueueTest::keepsTheOrderAndFoldsRepeats() {
    EventQueue queue;
    // With the two commands below, twelve posts come out as nine events: the second tick, the
    // adjacent editor change and the second resize are dropped.
    for (const Kind kind : {Kind::Timer, Kind::EditorChanged, Kind::EditorChanged, Kind::Timer,
                            Kind::ListClicked, Kind::EditorChanged, Kind::Resized, Kind::Resized,
                            Kind::LeftButtonPressed, Kind::LeftButtonPressed}) {
        queue.post({kind});
    }
    queue.post(commandEvent(Command::New));
    queue.post(commandEvent(Command::New));
    // A tick waits once; changes and resizes fold only when nothing stands between them; presses
    // and commands never fold.
    QCOMPARE(drain(queue), (QList<ProgramEvent>{{Kind::Timer},
                                                {Kind::EditorChanged},
                                                {Kind::ListClicked},
                                                {Kind::EditorChanged},
                                                {Kind::Resized},
                                                {Kind::LeftButtonPressed},
                                                {Kind::LeftButtonPressed},
                                                commandEvent(Command::New),
                                                commandEvent(Command::New)}));
    // Once the tick is taken, the next one queues again.
    queue.post({Kind::Timer});
    QCOMPARE(drain(queue), QList<ProgramEvent>{{Kind::Timer}});
}

void EventQueueTest::waitTimesOutWithAnIdleEvent() {
    EventQueue queue;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(queue.wait(50ms), ProgramEvent{Kind::Idle});
    // The bound sits 5 ms below the timeout, so a wait that ends slightly early still passes.
    QVERIFY(clock.elapsed() >= 45);
}

void EventQueueTest::waitEndsWhenAnEventIsPosted() {
    EventQueue queue;
    // The post comes from this same thread, so it can only happen if wait() runs Qt's event loop
    // while it blocks.
    QTimer::singleShot(10ms, [&queue] { queue.post({Kind::SaveClicked}); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(queue.wait(5s), ProgramEvent{Kind::SaveClicked});
    QVERIFY(clock.elapsed() < 4000);
}

// QTimer needs the QCoreApplication that this macro creates.
QTEST_GUILESS_MAIN(EventQueueTest)
#include "EventQueueTest.moc"
