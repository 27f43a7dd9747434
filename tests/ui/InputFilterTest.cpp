/*
 * Starts a whole Session with its window and checks which mouse and key input turns into events in
 * the session's queue and which is left to the widgets. Each run begins with an active window, the
 * edit page in front, a text of two lines and an emptied queue. A test then sends input, drains
 * the queue with queued() and compares the events as well as the state of the widgets, since a key
 * must have one effect and not both.
 */
#include "WindowTesting.h"
#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace quelltruhe;

namespace {

// Every queued event but the window timer's, oldest first.
QList<ProgramEvent> queued(EventQueue& queue) {
    // Empties the queue as it goes, so a second call sees only what came in between. Timer events
    // are dropped because they arrive at times no test controls.
    QList<ProgramEvent> events;
    while (!queue.empty()) {
        const ProgramEvent event = queue.wait(std::chrono::milliseconds(0));
        if (event.kind != ProgramEvent::Kind::Timer) {
            events.append(event);
        }
    }
    return events;
}

} // namespace

class InputFilterTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void eachPressAndReleaseCountsOnce_data();
    void eachPressAndReleaseCountsOnce();
    void otherButtonsDoNotCount();
    void shortcutsGoToNoWidget_data();
    void shortcutsGoToNoWidget();
    void otherKeysReachTheWidget();
    void fieldsBesideTheNameFieldKeepTheirKeys();
    void otherWindowsKeepTheirKeys();

  private:
    // Valid only between init() and cleanup(), as the window belongs to the session.
    MainWindow& window() { return m_session->window(); }

    // Declared before the session and so destroyed after it, in the same order as in cleanup().
    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
};

void InputFilterTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    // The tests that wait for a widget's focus need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    window().tabPanel().setCurrentIndex(1);
    window().editor().setEditorText("If a\r\nEndIf");
    // Throws away whatever the start and the steps above have queued.
    queued(m_session->queue());
}

void InputFilterTest::cleanup() {
    m_session.reset();
    m_folder.reset();
}

void InputFilterTest::eachPressAndReleaseCountsOnce_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("gap between list and panel") << "InnerArea";
    QTest::newRow("list, which takes the press") << "FileList";
    // A plain page ignores the press, so Qt hands it on to every parent in turn.
    QTest::newRow("tab page, which hands it on") << "EditPage";
    QTest::newRow("editor") << "Editor";
}

void InputFilterTest::eachPressAndReleaseCountsOnce() {
    QFETCH(QString, target);
    // An unknown name would fall through to the editor. List and editor are scroll areas, whose
    // presses land on the viewport.
    QWidget* widget = target == "InnerArea"  ? &window().innerArea()
                      : target == "FileList" ? window().fileList().viewport()
                      : target == "EditPage" ? window().tabPanel().widget(1)
                                             : window().editor().viewport();
    // Twice, so that the second physical press is not taken for a repeat of the first.
    for (int click = 0; click < 2; ++click) {
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(2, 2));
    }
    const ProgramEvent press{ProgramEvent::Kind::LeftButtonPressed};
    const ProgramEvent release{ProgramEvent::Kind::LeftButtonReleased};
    const QList<ProgramEvent> events = queued(m_session->queue());
    // Exactly two: a press counted again at each parent would give more, one mistaken for a repeat
    // would give fewer. Events of other kinds are not looked at.
    QCOMPARE(events.count(press), 2);
    QCOMPARE(events.count(release), 2);
}

void InputFilterTest::otherButtonsDoNotCount() {
    QTest::mouseClick(&window().innerArea(), Qt::RightButton, {}, QPoint(157, 50));
    QTest::mouseClick(&window().innerArea(), Qt::MiddleButton, {}, QPoint(157, 50));
    QVERIFY(queued(m_session->queue()).isEmpty());
}

// The focus column holds object names for findChild(). With throughWindow the keys go to the
// window's platform handle, and Qt itself passes them on to the focused widget.
void InputFilterTest::shortcutsGoToNoWidget_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("throughWindow");
    QTest::newRow("editor") << "Editor" << false;
    QTest::newRow("editor, through the platform window") << "Editor" << true;
    QTest::newRow("name field") << "NameField" << false;
    QTest::newRow("file list") << "FileList" << false;
}

void InputFilterTest::shortcutsGoToNoWidget() {
    QFETCH(QString, focus);
    QFETCH(bool, throughWindow);
    // The field needs text, or a Ctrl+A that it handled itself would leave no selection to notice
    // at the end.
    window().nameField().setText(QStringLiteral("Erster.pb"));
    QWidget* widget = window().findChild<QWidget*>(focus);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    // With everything selected, a Ctrl+X that reached the editor would empty it, which the
    // comparison of its text would show.
    window().editor().selectAll();

    for (const Qt::Key key : {Qt::Key_A, Qt::Key_X}) {
        if (throughWindow) {
            QTest::keyClick(window().windowHandle(), key, Qt::ControlModifier);
        } else {
            QTest::keyClick(widget, key, Qt::ControlModifier);
        }
    }
    // One command for each key, in the order typed, and nothing else.
    QCOMPARE(queued(m_session->queue()),
             (QList<ProgramEvent>{commandEvent(Command::SelectAllInEditor),
                                  commandEvent(Command::CutInEditor)}));
    // Neither widget acted on the keys itself.
    QCOMPARE(window().editor().editorText(), std::string("If a\r\nEndIf"));
    QVERIFY(!window().nameField().hasSelectedText());
}

void InputFilterTest::otherKeysReachTheWidget() {
    window().editor().setFocus();
    QTRY_VERIFY(window().editor().hasFocus());
    QTest::keyClick(&window().editor(), Qt::Key_End, Qt::ControlModifier);
    // With Shift added this is no longer the shortcut. Had it selected everything, the "x" typed
    // next would replace the text instead of following "EndIf".
    QTest::keyClick(&window().editor(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(&window().editor(), "x");
    QCOMPARE(window().editor().editorText(), std::string("If a\r\nEndIfx"));
    QVERIFY(!queued(m_session->queue()).contains(commandEvent(Command::SelectAllInEditor)));
}

// The search field, like the find bar's and Go to line's, selects and cuts as any field does.
void InputFilterTest::fieldsBesideTheNameFieldKeepTheirKeys() {
    // Opens the search field and gives it the focus, which the checks below wait for.
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = window().findChild<QLineEdit*>(QStringLiteral("SearchField"));
    QVERIFY(field);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, "EndIf");
    // Ctrl+A and then Ctrl+X must work inside the field: the first selects "EndIf", the second
    // leaves the field empty, and no command is queued.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("EndIf"));
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QVERIFY(queued(m_session->queue()).isEmpty());
}

void InputFilterTest::otherWindowsKeepTheirKeys() {
    // A window of its own without a parent, so its Ctrl+A has to select its text although the
    // session is running.
    QLineEdit other(QStringLiteral("Name"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::keyClick(&other, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(other.selectedText(), QStringLiteral("Name"));
    QVERIFY(queued(m_session->queue()).isEmpty());
}

QTEST_MAIN(InputFilterTest)
#include "InputFilterTest.moc"
