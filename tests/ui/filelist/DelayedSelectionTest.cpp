// The delayed selection after Save in the real window, against a user who clicks in the list while
// it counts down: the user's choice wins at every moment of the countdown, and without one the
// saved file is selected.

#include "tests/ui/WindowTesting.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace quelltruhe;

namespace {

enum class UserAction { None, ClickOtherFile, EnterFolder };

} // namespace

Q_DECLARE_METATYPE(UserAction)

class DelayedSelectionTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void userChoiceWinsOverTheCountdown_data();
    void userChoiceWinsOverTheCountdown();

  private:
    FileList& list() { return m_session->window().fileList(); }
    std::string name() { return m_session->window().nameField().text().toStdString(); }
    int countdown() { return m_session->commands().state().selectCountdown; }
    std::string selectedName() { return list().itemName(list().selectedIndex()); }

    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
};

// "Unter/" holds a file named as the saved one, which a delayed selection left running would
// select there.
void DelayedSelectionTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_folder->write(QStringLiteral("Archiv/a.pb"), "Debug 1\r\n");
    m_folder->write(QStringLiteral("Archiv/b.pb"), "Debug 2\r\n");
    m_folder->write(QStringLiteral("Archiv/Unter/a.pb"), "Debug 3\r\n");
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    QVERIFY(QTest::qWaitForWindowExposed(&m_session->window()));
}

void DelayedSelectionTest::cleanup() {
    m_session.reset();
    m_folder.reset();
}

void DelayedSelectionTest::userChoiceWinsOverTheCountdown_data() {
    QTest::addColumn<UserAction>("action");
    QTest::addColumn<int>("atCount");
    QTest::addColumn<std::string>("folder");
    QTest::addColumn<std::string>("opened");

    QTest::newRow("no action selects the saved file")
        << UserAction::None << 0 << std::string("Archiv/") << std::string("a.pb");
    // At 10 the next iteration's tick would select before the click is dispatched.
    for (int count = 1; count <= 10; ++count) {
        QTest::addRow("click at count %d", count)
            << UserAction::ClickOtherFile << count << std::string("Archiv/") << std::string("b.pb");
    }
    QTest::newRow("another folder entered")
        << UserAction::EnterFolder << 9 << std::string("Archiv/Unter/") << std::string("a.pb");
}

void DelayedSelectionTest::userChoiceWinsOverTheCountdown() {
    QFETCH(UserAction, action);
    QFETCH(int, atCount);
    QFETCH(std::string, folder);
    QFETCH(std::string, opened);
    clickRow(list(), rowNamed(list(), "a.pb"));
    QVERIFY(iterateUntil(*m_session, [&] { return name() == "a.pb"; }));

    m_session->queue().post({ProgramEvent::Kind::SaveClicked});
    QVERIFY(iterateUntil(*m_session, [&] { return countdown() == std::max(atCount, 1); }));
    if (action == UserAction::ClickOtherFile)
        clickRow(list(), rowNamed(list(), "b.pb"));
    if (action == UserAction::EnterFolder)
        doubleClickRow(list(), rowNamed(list(), "Unter"));
    // Nothing is left to count down then, and nothing starts a new count.
    QVERIFY(
        iterateUntil(*m_session, [&] { return countdown() == 0 && m_session->queue().empty(); }));

    QCOMPARE(list().folderText(), folder);
    QCOMPARE(name(), opened);
    // The clicked row may have lost its selection to the re-read after the save; the saved file is
    // selected only when the user chose nothing.
    QCOMPARE(selectedName() == "a.pb", action == UserAction::None);
}

QTEST_MAIN(DelayedSelectionTest)

#include "DelayedSelectionTest.moc"
