// The program as a process, where the platform gives it nowhere to show a window.

#include <QProcess>
#include <QTest>

class StartUpTest : public QObject {
    Q_OBJECT
  private slots:
    void withoutDisplayTellsWhyAndEndsWithZero();
};

void StartUpTest::withoutDisplayTellsWhyAndEndsWithZero() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromUtf8(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUELLTRUHE_BINARY_DIR "/quelltruhe"), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QString::fromUtf8(program.readAllStandardError())
                .contains(QStringLiteral("Fehler: Window konnte nicht geöffnet werden!")));
}

QTEST_APPLESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
