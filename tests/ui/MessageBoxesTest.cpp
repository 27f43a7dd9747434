// The program's message boxes as the user reads them.

#include "ui/MessageBoxes.h"

#include "WindowTesting.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace quelltruhe;

Q_DECLARE_METATYPE(std::string)

class MessageBoxesTest : public QObject {
    Q_OBJECT
  private slots:
    void aLongNameIsShownWhole();
    void aNameThatIsNotUtf8ReadsAsInTheList_data();
    void aNameThatIsNotUtf8ReadsAsInTheList();
};

// A box grows only so wide: a path of a long file name, one word to the layout, is broken over
// lines rather than cut off, and reads as it was given.
void MessageBoxesTest::aLongNameIsShownWhole() {
    const std::string path = "Archiv/" + std::string(40, 'x') + "_" + std::string(200, 'y') + ".pb";
    ModalAnswers answers;
    QString shown;
    bool fits = false;
    answers.add([&](QWidget& modal) {
        const auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shown = label->text();
        fits = label->fontMetrics()
                   .boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text())
                   .width() <= label->contentsRect().width();
        QTest::keyClick(&modal, Qt::Key_Return);
    });
    showNotice(nullptr, "Fehler: Datei konnte nicht gespeichert werden!\r\n" + path);
    QCOMPARE(answers.pending(), 0);
    QVERIFY(fits);
    QCOMPARE(shown.remove(QChar(0x200B)),
             QStringLiteral("Fehler: Datei konnte nicht gespeichert werden!\n") +
                 QString::fromStdString(path));
}

// A question or notice names the file as the list shows it: the question before Delete is the
// one place that tells which file goes.
void MessageBoxesTest::aNameThatIsNotUtf8ReadsAsInTheList_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Windows-1252 name")
        << std::string("Datei wirklich l\xC3\xB6schen?\r\n"
                       "Archiv/Gr\xF6\xDF"
                       "e.pb")
        << QStringLiteral("Datei wirklich löschen?\nArchiv/Größe.pb");
    QTest::newRow("in a folder named in UTF-8")
        << std::string("Datei wirklich l\xC3\xB6schen?\r\n"
                       "Archiv/\xC3\x9C"
                       "bung/Gr\xF6\xDF"
                       "e.pb")
        << QStringLiteral("Datei wirklich löschen?\nArchiv/Übung/Größe.pb");
    QTest::newRow("with a reason") << std::string("Fehler!\r\nArchiv/\xC4rger.pb\r\nNo space")
                                   << QStringLiteral("Fehler!\nArchiv/Ärger.pb\nNo space");
}

void MessageBoxesTest::aNameThatIsNotUtf8ReadsAsInTheList() {
    QFETCH(std::string, text);
    QFETCH(QString, shown);
    ModalAnswers answers;
    QString seen;
    answers.add([&](QWidget& modal) {
        const auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        seen = label->text();
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    (void)askYesNoDefaultNo(nullptr, text); // the answer is not what is looked at
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(seen.remove(QChar(0x200B)), shown);
}

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
