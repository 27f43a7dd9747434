// The program as a process: where the platform gives it nowhere to show a window, and the folder
// it works in when started from the desktop menu or from a shell.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The arguments of the .desktop entry's Exec line.
QStringList desktopEntryArguments() {
    QFile entry(QStringLiteral(QUELLTRUHE_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("no .desktop entry")};
    }
    const QRegularExpressionMatch exec =
        QRegularExpression(QStringLiteral("^Exec=(.*)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(entry.readAll()));
    QStringList words = exec.captured(1).split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty()) {
        words.removeFirst();
    }
    return words;
}

// The process watches a folder, which the file list does once the window is built: start-up is
// over, the working folder final.
bool watchesAFolder(qint64 pid) {
    const QString fds = QStringLiteral("/proc/%1/fdinfo").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files)) {
        QFile info(fds + u'/' + fd);
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains("inotify wd:")) {
            return true;
        }
    }
    return false;
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
  private slots:
    void withoutDisplayTellsWhyAndFails();
    void worksInItsHomeOnlyFromTheDesktopMenu_data();
    void worksInItsHomeOnlyFromTheDesktopMenu();
};

void StartUpTest::withoutDisplayTellsWhyAndFails() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromUtf8(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUELLTRUHE_BINARY_DIR "/quelltruhe"), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(QString::fromUtf8(program.readAllStandardError())
                .contains(QStringLiteral("Fehler: Window konnte nicht geöffnet werden!")));
}

void StartUpTest::worksInItsHomeOnlyFromTheDesktopMenu_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("workingFolder");
    QTest::newRow("desktop menu") << desktopEntryArguments() << QStringLiteral("Quelltruhe");
    QTest::newRow("shell") << QStringList() << QStringLiteral("Shell");
}

void StartUpTest::worksInItsHomeOnlyFromTheDesktopMenu() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, workingFolder);
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Shell/Archiv")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.filePath(QStringLiteral("Shell")));
    program.start(QStringLiteral(QUELLTRUHE_BINARY_DIR "/quelltruhe"), arguments);
    QVERIFY(program.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(watchesAFolder(program.processId()), 10000);
    const QString cwd =
        QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(program.processId()));
    program.kill();
    program.waitForFinished();
    QCOMPARE(cwd, home.filePath(workingFolder));
    QVERIFY(QFileInfo(home.filePath(workingFolder + QStringLiteral("/Archiv"))).isDir());
    // The home folder is made only when the program works in it.
    QCOMPARE(QFileInfo::exists(home.filePath(QStringLiteral("Quelltruhe"))),
             workingFolder == QStringLiteral("Quelltruhe"));
}

QTEST_APPLESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
