// Qt's own texts follow the language given; ours stay as they are.

#include "ui/QtTranslations.h"

#include "ui/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

using namespace quelltruhe;

namespace {

// Runs `inspect` on the file dialog that pickOpenFiles opens, then cancels it.
void inspectOpenDialog(const std::function<void(QFileDialog&)>& inspect) {
    bool inspected = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || inspected) {
            return;
        }
        inspected = true;
        inspect(*dialog);
        dialog->reject();
    });
    poll.start(20);
    QVERIFY(pickOpenFiles(nullptr, "Load", "PureBasic|*.pb;*.pbi").empty());
    QVERIFY(inspected);
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();
    void fileDialogColumnsFitTheirTexts();
};

void QtTranslationsTest::initTestCase() {
    // The file dialogs keep their state in the user's Qt settings; the test has settings of its
    // own.
    QStandardPaths::setTestModeEnabled(true);
}

void QtTranslationsTest::qtTextsFollowTheLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "&Ja"
                            << "&Nein"
                            << "Abbrechen"
                            << "Datei&name:";
    QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << "&Ja"
                                     << "&Nein"
                                     << "Abbrechen"
                                     << "Datei&name:";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "&Yes"
                             << "&No"
                             << "Cancel"
                             << "File &name:";
    // Qt has no translations for it: Qt's English stays.
    QTest::newRow("Zulu") << QLocale(QLocale::Zulu, QLocale::SouthAfrica) << "&Yes"
                          << "&No"
                          << "Cancel"
                          << "File &name:";
}

void QtTranslationsTest::qtTextsFollowTheLanguage() {
    QFETCH(QLocale, locale);
    QTranslator translator;
    installQtTranslations(translator, locale);

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quelltruhe"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    QTEST(box.button(QMessageBox::Yes)->text(), "yes");
    QTEST(box.button(QMessageBox::No)->text(), "no");

    inspectOpenDialog([](QFileDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QTEST(buttons->button(QDialogButtonBox::Cancel)->text(), "cancel");
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        QVERIFY(label);
        QTEST(label->text(), "fileName");
        // Our own texts are not Qt's: the title stays as given.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Load"));
    });
}

void QtTranslationsTest::fileDialogColumnsFitTheirTexts() {
    QTranslator translator;
    installQtTranslations(translator, QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Mehrwertsteuerberechnung für Rechnungen.pb")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234567, ';'));
    file.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Unterordner")));

    inspectOpenDialog([&](QFileDialog& dialog) {
        // The tree view keeps the measure of a column's texts protected; the base class has it.
        QAbstractItemView* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(details);
        QHeaderView* header = static_cast<QTreeView*>(details)->header();
        // Whatever widths the dialog starts with, Qt's or those it kept from an earlier one.
        for (int column = 0; column < header->count(); ++column) {
            header->resizeSection(column, 20);
        }
        dialog.setDirectory(folder.path());
        // The folder is read in the background.
        QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 2);
        for (int column = 0; column < header->count(); ++column) {
            const int needed =
                std::max(details->sizeHintForColumn(column), header->sectionSizeHint(column));
            QTRY_VERIFY2(
                header->sectionSize(column) >= needed,
                qPrintable(details->model()->headerData(column, Qt::Horizontal).toString()));
        }
    });
}

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
