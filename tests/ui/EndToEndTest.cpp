// The whole program on a temporary archive, driven with real mouse and key events: the list, the
// menu, the Save button, the shortcuts, the close box, the message boxes and the file dialogs.

#include "WindowTesting.h"
#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <utility>

using namespace quelltruhe;

// Lets a std::string be a column of test data, so that QTest::addColumn and QFETCH can carry file
// names as raw bytes, including ones that are not UTF-8.
Q_DECLARE_METATYPE(std::string)

namespace {

// Uses bare LF and ends with a line break on purpose. The editor gives back CR LF and no last
// break, so a file that still equals FIRST was not written from the editor: 25 bytes here against
// 26 in FIRST_IN_EDITOR.
const QByteArray FIRST = "If a = 1\n  Debug a\nEndIf\n";
// What the editor makes of FIRST: CR LF breaks, no break after the last line.
const std::string FIRST_IN_EDITOR = "If a = 1\r\n  Debug a\r\nEndIf";
// Compared with the whole text of the message box, so a changed word in the program's question
// fails the tests that script an answer to it.
const QString SAVE_QUESTION =
    QStringLiteral("Letzte Änderungen wurden nicht gespeichert!\nJetzt Speichern ?");
const QString EXISTS_QUESTION = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!");

} // namespace

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    // The counter keeps a reference to the caller's number, so that number must be declared before
    // the counter and outlive it.
    explicit PaintCounter(int& count) : m_count(count) {}
    // Runs ahead of the watched widget's own handling. Returning false passes every event on, so
    // the widget still paints as usual and the count changes nothing about what is measured.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

  private:
    int& m_count;
};

// Qt Test calls init() before and cleanup() after each test function, and again for each row of
// its data, so every row starts with a fresh folder, a fresh session and an empty list of scripted
// answers. The helpers at the end drive the program by real events and then iterate the session
// until the effect shows; nothing queued is handled unless a test iterates.
class EndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void clickShowsPageTextAndName();
    void editorIsFilledWhenTheEditTabIsShown();
    void saveKeepsBackupWritesCrLfAndKeepsTheFileSelected();
    void editTabMarksUnsavedChangesUntilCtrlSSaves();
    void anIdleWindowPaintsNothing();
    void newCreatesAnEmptyFile_data();
    void newCreatesAnEmptyFile();
    void newAsksForAnExistingFolder();
    void loadCopiesIntoTheArchive_data();
    void loadCopiesIntoTheArchive();
    void deleteRemovesTheOpenFile_data();
    void deleteRemovesTheOpenFile();
    void backupCopiesTheArchiveIntoADatedFolder();
    void windowAnswersWhileTheBackupRuns();
    void closingWithUnsavedChangesAsksOnceAndNoCloses();
    void quitStaysWhenTheSaveIsCancelled();
    void failedSaveTellsWhyAndQuitStays();
    void shortcutsActOnlyInTheEditor();
    void parentEntryGoesToTheDrivesAndBackToTheArchive();
    void subFoldersCanBeEnteredAndLeft();
    void cancelInTheSaveQuestionKeepsTheWindowAndText_data();
    void cancelInTheSaveQuestionKeepsTheWindowAndText();
    void cautiousQuestionsDefaultToNo_data();
    void cautiousQuestionsDefaultToNo();
    void typedCharactersKeepTheFilesEncoding_data();
    void typedCharactersKeepTheFilesEncoding();
    void fileChangedByAnotherProgramIsShown_data();
    void fileChangedByAnotherProgramIsShown();
    void fileChangedByAnotherProgramIsNotOverwrittenUnasked();
    void fileChangedByAnotherProgramKeepsTheReadersPlace_data();
    void fileChangedByAnotherProgramKeepsTheReadersPlace();
    void fileReplacedWhileItOpensIsShownAnew();
    void keysTypedWhileAnEventWaitsAreAnUnsavedChange_data();
    void keysTypedWhileAnEventWaitsAreAnUnsavedChange();

  private:
    // Answers the next message box: checks its text (CR LF shown as a line break), its buttons
    // and its default button, then clicks `click` (or presses Escape when it is Cancel).
    void answerBox(const QString& text, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton, QMessageBox::StandardButton click);
    // The reference belongs to the current session. After startSession() a reference or pointer
    // taken earlier from the window, the list or the editor is dangling, so the tests ask for it
    // anew each time.
    MainWindow& window() { return m_session->window(); }
    FileList& list() { return window().fileList(); }
    Editor& editor() { return window().editor(); }
    // Empty as long as no file is open, which several tests use to show that a command opened
    // nothing.
    QString name() { return window().nameField().text(); }
    QString page() { return window().htmlView().pageText(); }
    void startSession();
    void openFile(const std::string& fileName);
    void showEditTab();
    void typeIntoEditor(const char* text);
    // Iterates until every scripted answer was used and the queue is empty.
    void finishCommand();

    // The three members are declared in the order they are built: the program works on the files
    // in the folder, and the answers serve the program's dialogs. They are taken down in the
    // opposite order.
    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ModalAnswers> m_answers;
};

// The files are written before the session starts so that the list already holds them on its first
// reading; openFile() looks for its row at once and does not wait for one to appear. Extern lies
// outside the archive and serves as the source for Load.
void EndToEndTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_folder->write(QStringLiteral("Archiv/Erster.pb"), FIRST);
    m_folder->write(QStringLiteral("Archiv/Zweiter.pbi"), "; Zweiter\r\n");
    m_folder->write(QStringLiteral("Archiv/Unter/Dritter.pb"), "Debug 3\r\n");
    m_folder->write(QStringLiteral("Extern/Import.pb"), "; importiert\r\n");
    startSession();
    m_answers = std::make_unique<ModalAnswers>();
}

// Fails a test that left a scripted answer unused or met a dialog it had no answer for. Tests
// therefore need no check of their own that a question did not come up.
void EndToEndTest::cleanup() {
    QCOMPARE(m_answers->unexpected(), 0);
    QCOMPARE(m_answers->pending(), 0);
    // The dialogs leave the working folder where it was.
    QCOMPARE(QDir::currentPath(), m_folder->path());
    // The program ends before its working folder is removed, so it does not see its archive vanish
    // while it still runs.
    m_answers.reset();
    m_session.reset();
    m_folder.reset();
}

// Also called by a test in mid-course to restart the program on a folder it has changed. The
// window must be active before the test goes on, because focus and shortcuts depend on it.
void EndToEndTest::startSession() {
    // Ends the old session first. Assigning the new one directly would build it while the old one
    // still exists, and two sessions would work on the same archive for a moment.
    m_session.reset();
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

// Clicks the file's row and iterates until the name field and then the page have caught up. The
// name is compared as UTF-8, so a file name with other bytes would wait in vain. When the same
// file is already open the name matches at once, so this does not prove that it was opened again.
// A failing check leaves only this helper; the calling test runs on, though it is marked as
// failed.
void EndToEndTest::openFile(const std::string& fileName) {
    const int row = rowNamed(list(), fileName);
    QVERIFY2(row >= 0, fileName.c_str());
    clickRow(list(), row);
    QVERIFY(iterateUntil(*m_session, [&] { return name().toStdString() == fileName; }));
    QVERIFY(iterateUntilPageShown(*m_session));
}

// Goes through the tab bar as a user would instead of setting the index. Tab 1 is the editor; the
// tests that read its caption or type into it rely on this position.
void EndToEndTest::showEditTab() {
    QTabBar* tabs = window().tabPanel().tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(window().tabPanel().currentIndex(), 1);
}

// The click gives the editor the focus but also moves the cursor to wherever it lands, so Ctrl+End
// follows to put the cursor behind the last character. An empty text therefore does just these two
// things. Only ASCII can be typed this way, because keyClicks() knows nothing else; other
// characters need sendKeyEvent().
void EndToEndTest::typeIntoEditor(const char* text) {
    QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QTest::keyClick(&editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor(), text);
}

// Both conditions count: a question can still be due when an answer is left, and an event can
// still wait when all the answers are used. If an expected dialog does not come, the wait runs out
// and the check fails.
void EndToEndTest::finishCommand() {
    QVERIFY(iterateUntil(*m_session,
                         [&] { return m_answers->pending() == 0 && m_session->queue().empty(); }));
}

// The page's title is the file name without its extension, and the current file is kept as a path
// relative to the working folder.
void EndToEndTest::clickShowsPageTextAndName() {
    openFile("Erster.pb");
    QCOMPARE(editor().editorText(), FIRST_IN_EDITOR);
    QCOMPARE(window().htmlView().title(), QStringLiteral("Erster"));
    QVERIFY(page().contains(QStringLiteral("  Debug a")));
    QCOMPARE(m_session->commands().state().currentFile, std::string("Archiv/Erster.pb"));
}

// Tells two views of the editor apart: editorText() gives the text even before the document is
// filled, whereas toPlainText() reads the document itself. Only the second proves the filling.
void EndToEndTest::editorIsFilledWhenTheEditTabIsShown() {
    openFile("Erster.pb");
    QVERIFY(!editor().isFilled());
    openFile("Zweiter.pbi");
    QCOMPARE(editor().editorText(), std::string("; Zweiter"));
    showEditTab();
    QVERIFY(editor().isFilled());
    QCOMPARE(editor().toPlainText(), QStringLiteral("; Zweiter"));
    // While the editor is on show, a click fills it at once.
    openFile("Erster.pb");
    // The document separates lines by a single LF where the saved text has CR LF, so the expected
    // text is converted before the comparison.
    QCOMPARE(editor().toPlainText(), QString::fromStdString(FIRST_IN_EDITOR).replace("\r\n", "\n"));
    // Filling the document must not pass for typing, or every opened file would ask to be saved.
    QVERIFY(!m_session->commands().state().modified);
}

// The file on disk has LF breaks and the editor writes CR LF, so the backup must show the old
// bytes and the saved file the new ones. The text typed last has no line break after it, and the
// save adds none.
void EndToEndTest::saveKeepsBackupWritesCrLfAndKeepsTheFileSelected() {
    openFile("Erster.pb");
    showEditTab();
    QTest::keyClick(&editor(), Qt::Key_End, Qt::ControlModifier);
    typeIntoEditor("");
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClicks(&editor(), "; neu");
    // Created before the click on Save, so that a re-read that happens during the waits further
    // down is not missed.
    QSignalSpy rereads(list().model(), &QAbstractItemModel::modelReset);
    QTest::mouseClick(&window().saveButton(), Qt::LeftButton);
    QVERIFY(iterateUntil(
        *m_session, [&] { return m_folder->isFile(QStringLiteral("Archiv/Erster.pb.backup")); }));

    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb.backup")), FIRST);
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")).toStdString(),
             FIRST_IN_EDITOR + "\r\n; neu");
    QVERIFY(iterateUntilPageShown(*m_session));
    QVERIFY(page().contains(QStringLiteral("; neu")));
    QVERIFY(!m_session->commands().state().modified);
    // The list re-reads the changed folder and keeps the selection, before and after the delayed
    // selection of the saved file.
    QVERIFY(iterateUntil(*m_session, [&] { return !rereads.isEmpty(); }));
    QCOMPARE(list().selectedIndex(), rowNamed(list(), "Erster.pb"));
    // The countdown reaching 0 means that the delayed selection has been carried out. The
    // selection is checked again afterwards because that step could have moved it.
    QVERIFY(iterateUntil(*m_session,
                         [&] { return m_session->commands().state().selectCountdown == 0; }));
    QCOMPARE(list().selectedIndex(), rowNamed(list(), "Erster.pb"));
}

void EndToEndTest::editTabMarksUnsavedChangesUntilCtrlSSaves() {
    // Reads the caption anew at each call, so it can serve as the condition of a wait.
    const auto editCaption = [this] { return window().tabPanel().tabText(1); };
    openFile("Erster.pb");
    showEditTab();
    QCOMPARE(editCaption(), QStringLiteral("Edit"));
    typeIntoEditor("; neu");
    QVERIFY(iterateUntil(*m_session, [&] { return editCaption() == QStringLiteral("Edit *"); }));

    // Ctrl+S saves wherever the focus is, the editor included, which keeps most keys for itself.
    QTest::keyClick(window().windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(iterateUntil(*m_session, [&] { return editCaption() == QStringLiteral("Edit"); }));
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")).toStdString(),
             FIRST_IN_EDITOR + "; neu");
    QVERIFY(m_folder->isFile(QStringLiteral("Archiv/Erster.pb.backup")));

    // Opening another file with unsaved changes offers the save; No drops the mark.
    typeIntoEditor("!");
    // The mark appears only when the loop has iterated and noticed the change. Waiting for it here
    // makes sure that the click below meets a text already known as changed.
    QVERIFY(iterateUntil(*m_session, [&] { return editCaption() == QStringLiteral("Edit *"); }));
    // Scripted before the click that raises the question. The box is modal and holds the loop
    // until it is answered, so an answer added after openFile() would come too late.
    m_answers->clickButton(QMessageBox::No);
    openFile("Zweiter.pbi");
    QCOMPARE(editCaption(), QStringLiteral("Edit"));
}

// Every loop iteration shows whether the text is changed; the same caption again must not
// repaint the tabs, twenty times a second, with Qt's thread pool woken for each.
void EndToEndTest::anIdleWindowPaintsNothing() {
    openFile("Erster.pb");
    // A condition that is never true makes this a plain wait of 300 ms, in which the painting left
    // over from opening the file dies down before the counting starts.
    QVERIFY(!iterateUntil(
        *m_session, [] { return false; }, std::chrono::milliseconds(300)));
    int paints = 0;
    PaintCounter counter(paints);
    // Only the tab bar is watched, since its caption is what every iteration sets. Within the 500
    // ms below, at twenty iterations a second, about ten needless repaints would show up.
    window().tabPanel().tabBar()->installEventFilter(&counter);
    QVERIFY(!iterateUntil(
        *m_session, [] { return false; }, std::chrono::milliseconds(500)));
    QCOMPARE(paints, 0);
}

void EndToEndTest::newCreatesAnEmptyFile_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("created");
    // The button to click as a number, or 0 where the name is free and no question may come.
    QTest::addColumn<int>("answer");

    QTest::newRow("without extension") << "Neu"
                                       << "Neu.pb" << 0;
    QTest::newRow("include file") << "Neu.pbi"
                                  << "Neu.pbi" << 0;
    // Only .pb and .pbi are kept as extensions. To anything else .pb is appended and not
    // exchanged, so Neu.txt becomes Neu.txt.pb.
    QTest::newRow("other extension") << "Neu.txt"
                                     << "Neu.txt.pb" << 0;
    QTest::newRow("existing name, Yes") << "Erster"
                                        << "Erster.pb" << int(QMessageBox::Yes);
    QTest::newRow("existing name, No") << "Erster"
                                       << "Erster.pb" << int(QMessageBox::No);
}

void EndToEndTest::newCreatesAnEmptyFile() {
    QFETCH(QString, typed);
    QFETCH(QString, created);
    QFETCH(int, answer);
    // The lambda runs later, inside the dialog's own event loop, and refers to this function's
    // locals. That holds because finishCommand() waits for it before the function ends.
    m_answers->add([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("PureBasic (*.pb *.pbi)")});
        QCOMPARE(dialog->directory().absolutePath(), m_folder->path(QStringLiteral("Archiv")));
        // The native dialog has no Qt widgets inside. The test, which finds the field by the
        // object name Qt gives it, works only with Qt's own dialog.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The program asks about an existing name itself. With Qt's confirmation left on, a second
        // question would come up inside the dialog.
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QCOMPARE(field->text(), QString());
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
    });
    // Answers are used in the order they were added, so the one for the question about the
    // existing file has to follow the one for the file dialog.
    if (answer != 0) {
        m_answers->clickButton(QMessageBox::StandardButton(answer));
    }
    chooseMenuItem(window(), QStringLiteral("New"));
    finishCommand();

    const QString path = QStringLiteral("Archiv/") + created;
    // No leaves everything alone: the old content stays, no backup is made and no file becomes the
    // open one. The name is empty because nothing was opened earlier in this test.
    if (answer == QMessageBox::No) {
        QCOMPARE(m_answers->messages(), QStringList{EXISTS_QUESTION});
        QCOMPARE(m_folder->read(path), FIRST);
        QVERIFY(!m_folder->isFile(path + QStringLiteral(".backup")));
        QCOMPARE(name(), QString());
        return;
    }
    QVERIFY(m_folder->isFile(path));
    QCOMPARE(m_folder->read(path), QByteArray());
    QCOMPARE(name(), created);
    QCOMPARE(editor().editorText(), std::string());
    // Yes empties the existing file, so its former bytes must be found in the backup.
    if (answer == QMessageBox::Yes) {
        QCOMPARE(m_folder->read(path + QStringLiteral(".backup")), FIRST);
    }
    // The saved file is selected with a delay, hence the wait. The test for a row of 0 or more is
    // needed because a name that is not listed has row -1; with nothing selected either, two
    // values of -1 could agree and pass for success.
    QVERIFY(iterateUntil(*m_session, [&] {
        return list().selectedIndex() >= 0 &&
               list().selectedIndex() == rowNamed(list(), created.toStdString());
    }));
}

void EndToEndTest::newAsksForAnExistingFolder() {
    // Three answers for one command: the path with the missing folder, the warning about it, and
    // the cancelling of the dialog that is still open behind it. The relative path counts from the
    // archive, which is why Archiv/Fehlt is the folder that must not have been made.
    m_answers->choosePath(QStringLiteral("Fehlt/Neu"));
    // The dialog stays open and says why; then the user gives up.
    m_answers->add([](QWidget& modal) {
        auto* warning = qobject_cast<QMessageBox*>(&modal);
        QVERIFY(warning);
        QVERIFY(warning->text().contains(QStringLiteral("Fehlt")));
        QTest::mouseClick(warning->button(QMessageBox::Ok), Qt::LeftButton);
    });
    m_answers->cancel();
    chooseMenuItem(window(), QStringLiteral("New"));
    finishCommand();
    QVERIFY(!QDir(m_folder->path(QStringLiteral("Archiv/Fehlt"))).exists());
    QCOMPARE(name(), QString());
}

void EndToEndTest::loadCopiesIntoTheArchive_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("sourceBytes");
    QTest::addColumn<int>("answer");
    // What the editor must show afterwards, not the bytes on disk: the editor's text lacks the
    // line break at the end of the file.
    QTest::addColumn<QByteArray>("opened");

    QTest::newRow("new name") << "Extern/Import.pb" << QByteArray("; importiert\r\n") << 0
                              << QByteArray("; importiert");
    QTest::newRow("existing name, Yes") << "Extern/Erster.pb" << QByteArray("; anders\r\n")
                                        << int(QMessageBox::Yes) << QByteArray("; anders");
    // No copies nothing; the archive's own file is opened.
    QTest::newRow("existing name, No")
        << "Extern/Erster.pb" << QByteArray("; anders\r\n") << int(QMessageBox::No)
        << QByteArray::fromStdString(FIRST_IN_EDITOR);
}

void EndToEndTest::loadCopiesIntoTheArchive() {
    QFETCH(QString, source);
    QFETCH(QByteArray, sourceBytes);
    QFETCH(int, answer);
    QFETCH(QByteArray, opened);
    // The rows with an existing name need a source called Erster.pb with other content than the
    // archive's file. Otherwise it could not be told which of the two was opened.
    m_folder->write(source, sourceBytes);
    const QString fileName = QFileInfo(source).fileName();
    const QString target = QStringLiteral("Archiv/") + fileName;

    m_answers->add([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Load"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("PureBasic (*.pb *.pbi)")});
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // An absolute path, so the result does not depend on the folder in which the dialog
        // starts.
        field->setText(m_folder->path(source));
        QTest::keyClick(field, Qt::Key_Return);
    });
    if (answer != 0) {
        m_answers->clickButton(QMessageBox::StandardButton(answer));
    }
    chooseMenuItem(window(), QStringLiteral("Load"));
    finishCommand();

    QCOMPARE(name(), fileName);
    QCOMPARE(QByteArray::fromStdString(editor().editorText()), opened);
    // The copy is byte for byte, with the last line break that the editor leaves out. Only after
    // No does the archive's file keep its own content.
    QCOMPARE(m_folder->read(target), answer == QMessageBox::No ? FIRST : sourceBytes);
    // A backup exists only where a file was replaced. With a new name (answer 0) there was nothing
    // to keep, and after No nothing was overwritten.
    QCOMPARE(m_folder->isFile(target + QStringLiteral(".backup")), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        QCOMPARE(m_folder->read(target + QStringLiteral(".backup")), FIRST);
    }
    QVERIFY(iterateUntil(*m_session, [&] {
        return list().selectedIndex() >= 0 &&
               list().selectedIndex() == rowNamed(list(), fileName.toStdString());
    }));
}

void EndToEndTest::deleteRemovesTheOpenFile_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// The question names the file with its path, and the whole message is compared. After Yes the
// name, the text and the page must be empty as well, so that nothing of the deleted file can be
// taken for an open one.
void EndToEndTest::deleteRemovesTheOpenFile() {
    QFETCH(bool, yes);
    openFile("Erster.pb");
    m_answers->clickButton(yes ? QMessageBox::Yes : QMessageBox::No);
    chooseMenuItem(window(), QStringLiteral("Delete"));
    finishCommand();
    QCOMPARE(m_answers->messages(),
             QStringList{QStringLiteral("Datei wirklich löschen?\nArchiv/Erster.pb")});
    QCOMPARE(m_folder->isFile(QStringLiteral("Archiv/Erster.pb")), !yes);
    if (yes) {
        QCOMPARE(name(), QString());
        QCOMPARE(editor().editorText(), std::string());
        QVERIFY(page().isEmpty());
        // The row goes only when the list has read the changed folder again, which happens some
        // iterations after the file itself is gone.
        QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), "Erster.pb") == -1; }));
    } else {
        QCOMPARE(name(), QStringLiteral("Erster.pb"));
    }
}

void EndToEndTest::backupCopiesTheArchiveIntoADatedFolder() {
    chooseMenuItem(window(), QStringLiteral("Backup"));
    finishCommand();
    const QStringList backups = QDir(m_folder->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The pattern fixes the form of the folder's name down to the minute, for example "Backup
    // (01-02-2030 10-15)". The time has a hyphen where a colon would be usual.
    const QStringList dated = backups.filter(
        QRegularExpression(QStringLiteral(R"(^Backup \(\d\d-\d\d-\d{4} \d\d-\d\d\)$)")));
    QCOMPARE(dated.size(), 1);
    // The archive's content lies directly in the dated folder, with no Archiv level between, and
    // sub-folders are copied along.
    QCOMPARE(m_folder->read(dated.first() + QStringLiteral("/Erster.pb")), FIRST);
    QCOMPARE(m_folder->read(dated.first() + QStringLiteral("/Unter/Dritter.pb")),
             QByteArray("Debug 3\r\n"));
}

// A backup of a large archive takes seconds. Here it waits for another program to close a file it
// holds open for writing; the wait window, which can only show while the window answers, closes
// it, and the backup completes.
void EndToEndTest::windowAnswersWhileTheBackupRuns() {
    int writer = ::open("Archiv/Erster.pb", O_WRONLY | O_APPEND);
    QVERIFY(writer >= 0);
    // Closes the file if the test ends before the wait window did so. The lambda below leaves -1
    // in `writer` when it closes it, so the descriptor is not closed twice.
    const auto closeWriter = qScopeGuard([&] {
        if (writer >= 0)
            ::close(writer);
    });
    // This lambda is what lets the backup go on. If the window did not answer during the backup,
    // it would not run and the file would stay open.
    m_answers->add([&](QWidget& modal) {
        auto* wait = qobject_cast<QProgressDialog*>(&modal);
        QVERIFY(wait);
        QCOMPARE(wait->labelText(), QStringLiteral("Die Sicherung wird erstellt …"));
        QCOMPARE(wait->parentWidget(), &window());
        // Only the end of the backup takes it away: hidden, it would look cancelled.
        QTest::keyClick(wait, Qt::Key_Escape);
        wait->close();
        QVERIFY(wait->isVisible());
        ::close(std::exchange(writer, -1));
    });
    chooseMenuItem(window(), QStringLiteral("Backup"));
    finishCommand();
    // The wait window is a dialog but no message box, so an empty list here means that the backup
    // reported no error.
    QCOMPARE(m_answers->messages(), QStringList());
    const QStringList backups = QDir(m_folder->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(backups.filter(QRegularExpression(QStringLiteral(R"(^Backup \(.*\)$)"))).size(), 1);
}

void EndToEndTest::closingWithUnsavedChangesAsksOnceAndNoCloses() {
    openFile("Erster.pb");
    showEditTab();
    typeIntoEditor(" ' geaendert");
    // Written out instead of using answerBox() because the icon and the parent window are checked
    // too.
    m_answers->add([this](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Quelltruhe 1.30"));
        QCOMPARE(box->text(), SAVE_QUESTION);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->parentWidget(), &window());
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    window().close();
    // Closing is the loop's decision, after the question.
    QVERIFY(window().isVisible());
    // After the answer No the loop leaves, and the file still has its first content: the typed
    // text was given up, not saved.
    QVERIFY(iterateUntilLeaving(*m_session, std::chrono::seconds(5)));
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")), FIRST);
}

// No file is open here, so Yes to saving leads on to the file dialog for a name. The first answer
// belongs to the question, the second cancels that dialog, and the text must survive both.
void EndToEndTest::quitStaysWhenTheSaveIsCancelled() {
    showEditTab();
    typeIntoEditor("If neu");
    m_answers->clickButton(QMessageBox::Yes);
    m_answers->cancel();
    chooseMenuItem(window(), QStringLiteral("Quit"));
    // False after a full second means that the program did not leave. The same wait with the
    // opposite expectation serves the test of closing with No.
    QVERIFY(!iterateUntilLeaving(*m_session, std::chrono::seconds(1)));
    // Only message boxes are listed, so the cancelled file dialog does not appear among them.
    QCOMPARE(m_answers->messages(), QStringList{SAVE_QUESTION});
    QCOMPARE(editor().editorText(), std::string("If neu"));
    QVERIFY(m_session->commands().state().modified);
}

void EndToEndTest::failedSaveTellsWhyAndQuitStays() {
    openFile("Erster.pb");
    showEditTab();
    typeIntoEditor(" ' geaendert");
    // Makes the save fail with EACCES. This needs an ordinary user: for root the permissions do
    // not stop the writing, and the expected error would not come.
    QFile::setPermissions(m_folder->path(QStringLiteral("Archiv/Erster.pb")),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    m_answers->clickButton(QMessageBox::Yes);
    m_answers->clickButton(QMessageBox::Ok);
    chooseMenuItem(window(), QStringLiteral("Quit"));
    QVERIFY(!iterateUntilLeaving(*m_session, std::chrono::seconds(1)));
    // The reason is taken from the system's own error text and not written out, so the comparison
    // holds whatever wording the C library uses.
    QCOMPARE(m_answers->messages(),
             (QStringList{SAVE_QUESTION,
                          QStringLiteral("Fehler: Datei konnte nicht gespeichert werden!\n"
                                         "Archiv/Erster.pb\n") +
                              QString::fromStdString(std::generic_category().message(EACCES))}));
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")), FIRST);
    QVERIFY(m_session->commands().state().modified);
    QVERIFY(window().isVisible());
}

void EndToEndTest::shortcutsActOnlyInTheEditor() {
    openFile("Erster.pb");
    showEditTab();
    // Keys sent to the platform window take the normal way through Qt's shortcut handling. Sent
    // straight to a widget they would bypass the very choice this test is about.
    QWindow* platformWindow = window().windowHandle();

    // Nothing has the focus yet: neither key does anything.
    QTest::keyClick(platformWindow, Qt::Key_A, Qt::ControlModifier);
    finishCommand();
    QVERIFY(!editor().textCursor().hasSelection());

    // The name field could select its own text on Ctrl+A. The shortcut must have no effect there,
    // even though the field has the focus.
    QTest::mouseClick(&window().nameField(), Qt::LeftButton);
    QTRY_VERIFY(window().nameField().hasFocus());
    QTest::keyClick(platformWindow, Qt::Key_A, Qt::ControlModifier);
    finishCommand();
    QVERIFY(!window().nameField().hasSelectedText());

    QTest::mouseClick(editor().viewport(), Qt::LeftButton);
    QTRY_VERIFY(editor().hasFocus());
    QTest::keyClick(platformWindow, Qt::Key_A, Qt::ControlModifier);
    finishCommand();
    // Each CR LF is one separator in the document, so the two line breaks make the selection two
    // units shorter than the text: 26 - 2 = 24.
    QCOMPARE(editor().textCursor().selectedText().size(), qsizetype(FIRST_IN_EDITOR.size() - 2));
    QTest::keyClick(platformWindow, Qt::Key_X, Qt::ControlModifier);
    finishCommand();
    QCOMPARE(editor().editorText(), std::string());
    // The clipboard gets plain LF breaks, while the editor's own text uses CR LF.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("If a = 1\n  Debug a\nEndIf"));
    QVERIFY(m_session->commands().state().modified);
}

void EndToEndTest::parentEntryGoesToTheDrivesAndBackToTheArchive() {
    doubleClickRow(list(), rowNamed(list(), ".."));
    // Checked without an iteration in between. Once the loop runs, the list leaves the drives
    // again and this state can no longer be seen.
    QCOMPARE(list().folderText(), std::string());
    QVERIFY(rowNamed(list(), "/") >= 0);
    // The change report brings the archive back at once.
    QVERIFY(iterateUntil(*m_session, [&] { return list().folderText() == "Archiv/"; }));
    QVERIFY(rowNamed(list(), "Erster.pb") >= 0);
}

// From a sub-folder the parent entry leads one level up and stays there, unlike the parent entry
// of the archive itself. The folder's text ends with a slash, so joining it with a file name gives
// the path of the open file.
void EndToEndTest::subFoldersCanBeEnteredAndLeft() {
    doubleClickRow(list(), rowNamed(list(), "Unter"));
    finishCommand();
    QCOMPARE(list().folderText(), std::string("Archiv/Unter/"));
    openFile("Dritter.pb");
    QCOMPARE(m_session->commands().state().currentFile, std::string("Archiv/Unter/Dritter.pb"));
    doubleClickRow(list(), rowNamed(list(), ".."));
    finishCommand();
    QCOMPARE(list().folderText(), std::string("Archiv/"));
}

void EndToEndTest::answerBox(const QString& text, QMessageBox::StandardButtons buttons,
                             QMessageBox::StandardButton defaultButton,
                             QMessageBox::StandardButton click) {
    // Captures by value because the box opens only after answerBox() has returned, when its
    // parameters no longer exist.
    m_answers->add([=, this](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        QVERIFY(box);
        // Escape stands for Cancel, so the tests that choose Cancel also prove that the key works
        // as that button does.
        const auto answer = [&] {
            if (click == QMessageBox::Cancel) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                QTest::mouseClick(box->button(click), Qt::LeftButton);
            }
        };
        // Answered whatever the checks find, so that a failing check never leaves it open.
        const auto answerLast = qScopeGuard(answer);
        QCOMPARE(box->windowTitle(), QStringLiteral("Quelltruhe 1.30"));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->standardButtons(), buttons);
        QCOMPARE(box->defaultButton(), box->button(defaultButton));
    });
}

void EndToEndTest::cancelInTheSaveQuestionKeepsTheWindowAndText_data() {
    // "close" and "click" are handled by name in the test; any other value is taken as the title
    // of a menu item.
    QTest::addColumn<QString>("how");
    QTest::newRow("Quit") << "Quit";
    QTest::newRow("close box") << "close";
    QTest::newRow("New") << "New";
    QTest::newRow("list click") << "click";
}

void EndToEndTest::cancelInTheSaveQuestionKeepsTheWindowAndText() {
    QFETCH(QString, how);
    openFile("Erster.pb");
    showEditTab();
    typeIntoEditor(" ' geaendert");
    answerBox(SAVE_QUESTION, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
              QMessageBox::Yes, QMessageBox::Cancel);
    if (how == QStringLiteral("close")) {
        window().close();
    } else if (how == QStringLiteral("click")) {
        clickRow(list(), rowNamed(list(), "Zweiter.pbi"));
    } else {
        chooseMenuItem(window(), how);
    }
    // The wait serves two ends: it gives the question time to come up and be cancelled, and it
    // shows that the program does not leave afterwards. The check of pending answers then proves
    // that the question was really asked.
    QVERIFY(!iterateUntilLeaving(*m_session, std::chrono::milliseconds(700)));
    QCOMPARE(m_answers->pending(), 0);
    QVERIFY(window().isVisible());
    QCOMPARE(name(), QStringLiteral("Erster.pb"));
    QCOMPARE(editor().editorText(), FIRST_IN_EDITOR + " ' geaendert");
    QVERIFY(m_session->commands().state().modified);
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")), FIRST);
}

void EndToEndTest::cautiousQuestionsDefaultToNo_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("question");
    // The command is a menu item here, while "Save" in the next row is the Save button.
    QTest::newRow("Delete") << "Delete"
                            << QStringLiteral("Datei wirklich löschen?\nArchiv/Erster.pb");
    QTest::newRow("Save without its .backup")
        << "Save"
        << QStringLiteral("Fehler: Sicherungskopie konnte nicht angelegt werden!\n"
                          "Archiv/Erster.pb.backup\n") +
               QString::fromStdString(std::generic_category().message(EISDIR)) +
               QStringLiteral("\nTrotzdem speichern ?");
}

// Enter on these questions gives No: the file stays as it was.
void EndToEndTest::cautiousQuestionsDefaultToNo() {
    QFETCH(QString, command);
    QFETCH(QString, question);
    // Made before the window starts: the list's re-read of a changed folder would drop the
    // selection that Delete acts on.
    QDir().mkpath(m_folder->path(QStringLiteral("Archiv/Erster.pb.backup")));
    // Restarts the program so that the list knows the new folder from its first reading. The
    // folder occupies the backup's name, so creating the backup fails with EISDIR, the error whose
    // text the question must show. For Delete it has no effect.
    startSession();
    openFile("Erster.pb");
    answerBox(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    if (command == QStringLiteral("Save")) {
        showEditTab();
        typeIntoEditor(" ' geaendert");
        QTest::mouseClick(&window().saveButton(), Qt::LeftButton);
    } else {
        chooseMenuItem(window(), command);
    }
    finishCommand();
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")), FIRST);
    QCOMPARE(name(), QStringLiteral("Erster.pb"));
}

void EndToEndTest::typedCharactersKeepTheFilesEncoding_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    // Says whether saving must ask about changing to UTF-8. In rows with false a question would
    // have no scripted answer, and cleanup() would report it.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("saved");

    // Plain ASCII fits both encodings. The typed umlaut settles it as Windows-1252: one byte E4,
    // not the two bytes C3 A4.
    QTest::newRow("umlaut into ASCII")
        << QByteArray("If a") << QStringLiteral("ä") << false << QByteArray("If a\xE4");
    QTest::newRow("umlaut into Windows-1252") << QByteArray("; Gr\xFC\xDF") << QStringLiteral("ä")
                                              << false << QByteArray("; Gr\xFC\xDF\xE4");
    // One stray byte: the UTF-8 umlaut stays the two bytes it was.
    QTest::newRow("umlaut into UTF-8 with a stray byte")
        << QByteArray("; \xC3\xA4\xFF") << QStringLiteral("ü") << false
        << QByteArray("; \xC3\xA4\xFF\xFC");
    // Windows-1252 has no arrow, so the whole text changes its encoding: a mark is put in front,
    // FC becomes C3 BC and DF becomes C3 9F.
    QTest::newRow("arrow into Windows-1252, converted")
        << QByteArray("; Gr\xFC\xDF") << QStringLiteral("→") << true
        << QByteArray("\xEF\xBB\xBF; Gr\xC3\xBC\xC3\x9F\xE2\x86\x92");
    // The file is already UTF-8, so nothing is asked, and no mark is added to a file that had
    // none.
    QTest::newRow("arrow into UTF-8 without mark")
        << QByteArray("; \xC3\xA4") << QStringLiteral("→") << false
        << QByteArray("; \xC3\xA4\xE2\x86\x92");
    // The characters the text document reserves for itself come back as they were.
    QTest::newRow("reserved characters") << QByteArray("\xEF\xBB\xBF"
                                                       "a\xE2\x80\xA9"
                                                       "b\xEF\xB7\x90"
                                                       "c\xEF\xB7\x91")
                                         << QStringLiteral("d") << false
                                         << QByteArray("\xEF\xBB\xBF"
                                                       "a\xE2\x80\xA9"
                                                       "b\xEF\xB7\x90"
                                                       "c\xEF\xB7\x91"
                                                       "d");
}

void EndToEndTest::typedCharactersKeepTheFilesEncoding() {
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    QFETCH(QByteArray, saved);
    m_folder->write(QStringLiteral("Archiv/Kodiert.pb"), file);
    // The file is written while the program runs, so the test waits until the list has read the
    // folder again; openFile() expects the row to be there.
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), "Kodiert.pb") >= 0; }));
    openFile("Kodiert.pb");
    showEditTab();
    typeIntoEditor("");
    // Sends the character as the event's text, since keyClicks() cannot produce anything beyond
    // ASCII.
    QTest::sendKeyEvent(QTest::Click, &editor(), Qt::Key_unknown, typed, Qt::NoModifier);
    if (asked) {
        answerBox(QStringLiteral("Der Text enthält Zeichen, die in dieser Datei nicht gespeichert "
                                 "werden können.\nAls UTF-8 speichern ?"),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes);
    }
    QTest::mouseClick(&window().saveButton(), Qt::LeftButton);
    finishCommand();
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Kodiert.pb")), saved);
    QVERIFY(!m_session->commands().state().modified);
}

void EndToEndTest::fileChangedByAnotherProgramIsShown_data() {
    // Held as bytes, because a QString could not carry the second name unchanged.
    QTest::addColumn<std::string>("fileName");
    QTest::newRow("UTF-8 name") << std::string("Erster.pb");
    // From an old Windows system: "Größe.pb" in Windows-1252.
    QTest::newRow("name that is not UTF-8") << std::string("Gr\xF6\xDF"
                                                           "e.pb");
}

void EndToEndTest::fileChangedByAnotherProgramIsShown() {
    QFETCH(std::string, fileName);
    const std::string path = "Archiv/" + fileName;
    const std::string replacement = path + ".neu";
    // The working folder could not remove a name it cannot decode.
    const auto removeMade = qScopeGuard([&] {
        (void)std::remove(path.c_str()); // gone already when it was never made
        (void)std::remove(replacement.c_str());
    });
    // The stream is a temporary that is closed at the end of the statement, so the complete
    // content is on disk before the next line runs. It also takes the name as raw bytes.
    QVERIFY(std::ofstream(path, std::ios::binary) << "; vorher\r\n");
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), fileName) >= 0; }));
    // Does not use openFile(): that compares the name field as UTF-8, which cannot equal a name
    // with other bytes. The editor's text shows instead that the file is open.
    clickRow(list(), rowNamed(list(), fileName));
    QVERIFY(iterateUntil(*m_session, [&] { return editor().editorText() == "; vorher"; }));
    QCOMPARE(m_session->commands().state().currentFile, path);
    // Another program replaces the file, as editors do, and later writes it in place.
    QVERIFY(std::ofstream(replacement, std::ios::binary) << "; von aussen\r\n");
    QCOMPARE(::rename(replacement.c_str(), path.c_str()), 0);
    QVERIFY(iterateUntil(*m_session, [&] { return editor().editorText() == "; von aussen"; }));
    // The rename put a different file under the name. This write is noticed only if the program
    // follows the new file and not just the one that was replaced.
    QVERIFY(std::ofstream(path, std::ios::binary) << "; noch einmal\r\n");
    QVERIFY(iterateUntil(*m_session, [&] { return editor().editorText() == "; noch einmal"; }));
    QVERIFY(iterateUntilPageShown(*m_session));
    QVERIFY(page().contains(QStringLiteral("; noch einmal")));
    QVERIFY(!m_session->commands().state().modified);
}

void EndToEndTest::fileChangedByAnotherProgramIsNotOverwrittenUnasked() {
    openFile("Erster.pb");
    showEditTab();
    typeIntoEditor(" ' geaendert");
    // Lets the program register the typed text as a change before the file is written from
    // outside, so that the event meets a text that is already marked.
    finishCommand();
    QVERIFY(m_session->commands().state().modified);
    m_folder->write(QStringLiteral("Archiv/Erster.pb"), "; von aussen\r\n");
    // The event of the change comes and goes; the user's text stays.
    QVERIFY(!iterateUntil(
        *m_session, [&] { return !m_session->commands().state().modified; },
        std::chrono::milliseconds(500)));
    QCOMPARE(editor().editorText(), FIRST_IN_EDITOR + " ' geaendert");
    answerBox(QStringLiteral("Die Datei wurde außerhalb von Quelltruhe geändert.\n"
                             "Trotzdem speichern ?"),
              QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    QTest::mouseClick(&window().saveButton(), Qt::LeftButton);
    finishCommand();
    // After No the other program's content stays on disk and the user's text stays unsaved in the
    // editor, so neither version is lost.
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Erster.pb")), QByteArray("; von aussen\r\n"));
    QVERIFY(m_session->commands().state().modified);
}

void EndToEndTest::fileChangedByAnotherProgramKeepsTheReadersPlace_data() {
    QTest::addColumn<bool>("byRename");
    QTest::newRow("written in place") << false;
    QTest::newRow("replaced by a rename") << true;
}

// The reader is far down in both tabs when another program saves the file.
void EndToEndTest::fileChangedByAnotherProgramKeepsTheReadersPlace() {
    QFETCH(bool, byRename);
    QByteArray text;
    for (int line = 1; line <= 3000; ++line) {
        text += "Debug zeile_" + QByteArray::number(line) + "\r\n";
    }
    m_folder->write(QStringLiteral("Archiv/Lang.pb"), text);
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), "Lang.pb") >= 0; }));
    openFile("Lang.pb");
    QScrollBar& pageBar = *window().htmlView().verticalScrollBar();
    pageBar.setValue(pageBar.maximum() / 2);
    const int pageTop = pageBar.value();
    showEditTab();
    QVERIFY(iterateUntil(*m_session, [&] { return editor().isFilled(); }));
    editor().setTextCursor(QTextCursor(editor().document()->findBlockByNumber(1500)));
    // Set after the cursor, because moving the cursor can scroll the editor to it. The values
    // differ, 1490 against 1500, so a program that restored only one of them would be found out.
    editor().verticalScrollBar()->setValue(1490);

    // The new line goes to the end, so the numbers of the lines above it stay valid. It also marks
    // the new version in both waits below.
    text += "; von aussen\r\n";
    if (byRename) {
        m_folder->write(QStringLiteral("Archiv/Lang.pb.neu"), text);
        QCOMPARE(::rename("Archiv/Lang.pb.neu", "Archiv/Lang.pb"), 0);
    } else {
        m_folder->write(QStringLiteral("Archiv/Lang.pb"), text);
    }
    QVERIFY(
        iterateUntil(*m_session, [&] { return page().endsWith(QStringLiteral("; von aussen")); }));
    QVERIFY(iterateUntil(*m_session, [&] {
        return editor().isFilled() &&
               editor().toPlainText().endsWith(QStringLiteral("; von aussen"));
    }));
    QCOMPARE(pageBar.value(), pageTop);
    QCOMPARE(editor().textCursor().blockNumber(), 1500);
    QCOMPARE(editor().verticalScrollBar()->value(), 1490);

    // A click on the file, the same one, starts at its top.
    clickRow(list(), rowNamed(list(), "Lang.pb"));
    finishCommand();
    QVERIFY(iterateUntilPageShown(*m_session));
    QVERIFY(iterateUntil(*m_session, [&] { return editor().isFilled(); }));
    QCOMPARE(pageBar.value(), 0);
    QCOMPARE(editor().textCursor().blockNumber(), 0);
    QCOMPARE(editor().verticalScrollBar()->value(), 0);
}

// Another program replaces the file while it opens: here once its text is read, as the name field
// takes its name.
void EndToEndTest::fileReplacedWhileItOpensIsShownAnew() {
    bool replaced = false;
    // A connection without a context object lasts until it is cut or the field is gone. It refers
    // to locals of this test, so it is ended explicitly once it has done its work.
    const QMetaObject::Connection replaceOnce =
        connect(&window().nameField(), &QLineEdit::textChanged, [&] {
            // Only the first change of the name field replaces the file. Without the flag, a
            // further change of the field while the file is opened again would replace it once
            // more.
            if (!std::exchange(replaced, true)) {
                m_folder->write(QStringLiteral("Archiv/Erster.pb.neu"), "; von aussen\r\n");
                QCOMPARE(::rename("Archiv/Erster.pb.neu", "Archiv/Erster.pb"), 0);
            }
        });
    clickRow(list(), rowNamed(list(), "Erster.pb"));
    QVERIFY(iterateUntil(*m_session, [&] { return replaced; }));
    disconnect(replaceOnce);
    // The text was read before the replacement, so the old content may be shown at first. The
    // program must notice that the file on disk is another one and read it again.
    QVERIFY(iterateUntil(*m_session, [&] { return editor().editorText() == "; von aussen"; }));
    QVERIFY(!m_session->commands().state().modified);
}

void EndToEndTest::keysTypedWhileAnEventWaitsAreAnUnsavedChange_data() {
    QTest::addColumn<bool>("clickOnAnotherFile");
    // Showing the file's new content would replace the typed text.
    QTest::newRow("another program's change of the file") << false;
    // Opening the other file unasked would drop it.
    QTest::newRow("a click on another file") << true;
}

// The user types while the event of something else still waits: the typed text is an unsaved
// change when that event comes to be handled.
void EndToEndTest::keysTypedWhileAnEventWaitsAreAnUnsavedChange() {
    QFETCH(bool, clickOnAnotherFile);
    openFile("Erster.pb");
    showEditTab();
    // Empties the queue, so that the event found in it below is the one this test causes.
    finishCommand();
    if (clickOnAnotherFile) {
        clickRow(list(), rowNamed(list(), "Zweiter.pbi"));
        // Proves that the click is only queued and not yet handled. No iteration may come between
        // the click and the typing, or the situation under test would not arise.
        QVERIFY(m_session->queue().holds(ProgramEvent::Kind::ListClicked));
        answerBox(SAVE_QUESTION, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QMessageBox::Yes, QMessageBox::Cancel);
    } else {
        m_folder->write(QStringLiteral("Archiv/Erster.pb"), "; von aussen\r\n");
        // Lets Qt deliver its events without iterating the session: the report of the change
        // reaches the queue but is not handled there.
        QTRY_VERIFY(m_session->queue().holds(ProgramEvent::Kind::OpenFileChanged));
    }
    typeIntoEditor(" ' getippt");
    // Only now is the waiting event handled. The click raises the save question, which is
    // cancelled; the change from outside has no scripted answer, so the typed text must stay
    // without any question.
    finishCommand();
    QCOMPARE(editor().editorText(), FIRST_IN_EDITOR + " ' getippt");
    QCOMPARE(name(), QStringLiteral("Erster.pb"));
    QVERIFY(m_session->commands().state().modified);
}

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
