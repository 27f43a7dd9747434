/*
 * Checks that enterArchiveHome makes the given folder and an Archiv folder in it where they are
 * missing, enters the folder and keeps the files it finds. An empty text means success, any other
 * a failure. The call changes the working folder of the whole process, so it is noted before each
 * case and restored afterwards, even when a check failed.
 */
#include "ui/ArchiveHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quelltruhe;

class ArchiveHomeTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void entersTheFolderAndKeepsWhatItHolds_data();
    void entersTheFolderAndKeepsWhatItHolds();
    void aFolderThatCannotBeMadeLeavesTheWorkingFolder();

  private:
    QString m_started;
};

void ArchiveHomeTest::init() {
    m_started = QDir::currentPath();
}

void ArchiveHomeTest::cleanup() {
    // By now the case's QTemporaryDir is gone, and the process may still stand in it. The noted
    // path is absolute, so the way back does not depend on the current folder.
    QDir::setCurrent(m_started);
}

void ArchiveHomeTest::entersTheFolderAndKeepsWhatItHolds_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("first start") << QStringList() << QStringList();
    QTest::newRow("archive made by hand later")
        << QStringList{"Quelltruhe"} << QStringList{"Quelltruhe/list.txt"};
    QTest::newRow("later start") << QStringList{"Quelltruhe/Archiv"}
                                 << QStringList{"Quelltruhe/list.txt",
                                                "Quelltruhe/Archiv/Erster.pb"};
}

void ArchiveHomeTest::entersTheFolderAndKeepsWhatItHolds() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QTemporaryDir home;
    // In the "first start" row both lists are empty, so nothing exists and the call has to make
    // both folders.
    for (const QString& folder : folders) {
        QVERIFY(QDir(home.path()).mkpath(folder));
    }
    for (const QString& file : files) {
        QFile out(home.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("kept");
    }

    const QString folder = home.filePath(QStringLiteral("Quelltruhe"));
    QCOMPARE(enterArchiveHome(folder), QString());
    QCOMPARE(QDir::currentPath(), folder);
    // The relative name is looked up from the folder just entered, so this also shows that Archiv
    // was made inside it.
    QVERIFY(QFileInfo(QStringLiteral("Archiv")).isDir());
    for (const QString& file : files) {
        QFile in(home.filePath(file));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("kept"));
    }
}

void ArchiveHomeTest::aFolderThatCannotBeMadeLeavesTheWorkingFolder() {
    // A file where the folder should be: no folder can be made, not even by root.
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Quelltruhe"));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QVERIFY(!enterArchiveHome(folder).isEmpty());
    QCOMPARE(QDir::currentPath(), m_started);
    // The file in the way must still be there, not deleted to make room for the folder.
    QVERIFY(QFileInfo(folder).isFile());
}

QTEST_GUILESS_MAIN(ArchiveHomeTest)
#include "ArchiveHomeTest.moc"
