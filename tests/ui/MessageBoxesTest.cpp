// The program's message boxes as the user reads them.

#include "ui/MessageBoxes.h"

#include "WindowTesting.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace quelltruhe;

class MessageBoxesTest : public QObject {
    Q_OBJECT
  private slots:
    void aLongNameIsShownWhole();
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

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
