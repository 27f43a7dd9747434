// The start-up notice about an archive folder the list cannot show.

#include "ui/ArchiveAccess.h"

#include "tests/support/AsNormalUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace quelltruhe;

namespace {

// A fresh working folder for one case, left again at its end.
class WorkFolder {
  public:
    WorkFolder() : m_started(QDir::currentPath()) { QDir::setCurrent(m_folder.path()); }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time QTemporaryDir removes it.
    ~WorkFolder() { QDir::setCurrent(m_started); }
    QString path() const { return m_folder.path(); }

  private:
    QTemporaryDir m_folder;
    QString m_started;
};

} // namespace

// Runs archiveAccessProblem against real folders: an empty text means the list can show the
// archive, any other text is the notice for the user.
class ArchiveAccessTest : public QObject {
    Q_OBJECT
  private slots:
    void namesWhatKeepsTheArchiveFromTheList_data();
    void namesWhatKeepsTheArchiveFromTheList();
    void aFolderTheUserMayNotReadIsNamed();
};

void ArchiveAccessTest::namesWhatKeepsTheArchiveFromTheList_data() {
    QTest::addColumn<QString>("made"); // "folder", "link", "file" or "" for nothing
    QTest::addColumn<bool>("listed");
    QTest::newRow("folder") << QStringLiteral("folder") << true;
    QTest::newRow("link to a folder") << QStringLiteral("link") << true;
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("file of that name") << QStringLiteral("file") << false;
}

void ArchiveAccessTest::namesWhatKeepsTheArchiveFromTheList() {
    QFETCH(QString, made);
    QFETCH(bool, listed);
    const WorkFolder work;
    if (made == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(QStringLiteral("Archiv")));
    } else if (made == QStringLiteral("link")) {
        // The link's target is relative, so it is resolved from the folder that holds the link,
        // here the working folder.
        QVERIFY(QDir().mkdir(QStringLiteral("Elsewhere")));
        QVERIFY(QFile::link(QStringLiteral("Elsewhere"), QStringLiteral("Archiv")));
    } else if (made == QStringLiteral("file")) {
        QFile file(QStringLiteral("Archiv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    const std::string problem = archiveAccessProblem("Archiv/");
    if (listed) {
        QCOMPARE(problem, std::string());
        return;
    }
    // The notice must name the full path although the call got the relative "Archiv/". Only this
    // beginning is compared, since the reason after it comes from the system.
    const std::string expected = "Fehler: Ordner " + QDir::currentPath().toStdString() +
                                 "/Archiv/ konnte nicht gelesen werden!\r\n";
    QCOMPARE(problem.substr(0, expected.size()), expected);
    QVERIFY(problem.size() > expected.size()); // the system's reason follows
    // Nothing is made or changed.
    QCOMPARE(QFileInfo(QStringLiteral("Archiv")).isFile(), made == QStringLiteral("file"));
    // `made` is empty only in the "missing" row, so there the check must not have created the
    // folder.
    QCOMPARE(QFileInfo::exists(QStringLiteral("Archiv")), !made.isEmpty());
}

void ArchiveAccessTest::aFolderTheUserMayNotReadIsNamed() {
    const WorkFolder work;
    QVERIFY(QDir().mkdir(QStringLiteral("Archiv")));
    // Others may enter the folder but not list it.
    QVERIFY(::chmod("Archiv", 0711) == 0);
    // QTemporaryDir makes its folder with mode 700. Without this change the child would already be
    // stopped there, and the mode of Archiv itself would not be tested.
    QVERIFY(::chmod(QFile::encodeName(work.path()).constData(), 0755) == 0);
    // The lambda runs in the child process, where a failed QCOMPARE would not reach this test, so
    // the result travels back as text. A "child failed" answer fails the comparison below as well.
    const std::string answer = runAsNormalUser([] {
        return archiveAccessProblem("Archiv/").find(" konnte nicht gelesen werden!") !=
                       std::string::npos
                   ? std::string("named")
                   : std::string("not named");
    });
    QCOMPARE(answer, std::string("named"));
    // The owner, who may list it, is told nothing.
    QCOMPARE(archiveAccessProblem("Archiv/"), std::string());
}

QTEST_APPLESS_MAIN(ArchiveAccessTest)
#include "ArchiveAccessTest.moc"
