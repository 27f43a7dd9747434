// Organising the archive in the real window: F2 and the list's context menu, files dropped from
// another program, and Delete of a folder, with the prompts and notices answered as a user would.

#include "WindowTesting.h"
#include "ui/Editor.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace quelltruhe;

// The tests share one pattern: queue the answers to the coming prompts, issue the command as a
// user would, then call finishCommand and look at the files, the list and the session's state. The
// answers come first because a prompt has to find its answer waiting when it opens.
class OrganiseWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void f2RenamesTheSelectedFileAndTheOpenFileFollows();
    void theRenamePromptShowsALongNameWhole();
    void aNameThatIsNotUtf8ShowsItsUmlauts_data();
    void aNameThatIsNotUtf8ShowsItsUmlauts();
    void contextMenuOffersRenameAndNewFolder();
    void filesDroppedFromOutsideAreImported();
    void deleteRemovesOnlyAnEmptyFolder();

  private:
    MainWindow& window() { return m_session->window(); }
    FileList& list() { return window().fileList(); }
    // Answers the name prompt with `text`, noting in m_promptsSeen its caption, its first text
    // and the part of that which typing replaces, as "title|initial|selected".
    void answerPrompt(const QString& text);
    // Runs the session until the queued answers are used up and its queue is empty. A failure here
    // returns only from this helper, not from the test.
    void finishCommand();

    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ModalAnswers> m_answers;
    // Qt Test uses one object for all test functions, so init has to empty this list.
    QStringList m_promptsSeen;
};

void OrganiseWindowTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_folder->write(QStringLiteral("Archiv/Erster.pb"), "Debug 1\r\n");
    // The backup beside the file lets the rename test see that both move together.
    m_folder->write(QStringLiteral("Archiv/Erster.pb.backup"), "Debug 0\r\n");
    m_folder->write(QStringLiteral("Archiv/Unter/Dritter.pb"), "Debug 3\r\n");
    // Extern lies beside Archiv, not in it, so its files can play the part of files from another
    // program.
    m_folder->write(QStringLiteral("Extern/Import.pb"), "; importiert\r\n");
    m_folder->write(QStringLiteral("Extern/Zwei.pb"), "; zwei\r\n");
    // An empty folder cannot come about by writing a file into it, so it is made directly, for the
    // Delete test.
    QDir(m_folder->path()).mkpath(QStringLiteral("Archiv/Leer"));
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    m_answers = std::make_unique<ModalAnswers>();
    m_promptsSeen.clear();
}

void OrganiseWindowTest::cleanup() {
    QCOMPARE(m_answers->unexpected(), 0);
    // An answer still waiting means that a prompt the test counted on never opened, which would
    // otherwise go unnoticed.
    QCOMPARE(m_answers->pending(), 0);
    // Taken down in the reverse order of init: the answers, then the session, then the folder it
    // works in.
    m_answers.reset();
    m_session.reset();
    m_folder.reset();
}

void OrganiseWindowTest::answerPrompt(const QString& text) {
    // The text is captured by value because the answer runs later, when the caller's string may be
    // gone.
    m_answers->add([this, text](QWidget& modal) {
        auto* prompt = qobject_cast<QInputDialog*>(&modal);
        auto* field = prompt ? prompt->findChild<QLineEdit*>() : nullptr;
        // Some other modal window came up. It is noted and closed with Escape, so the command can
        // go on and the comparison of m_promptsSeen fails instead of the test hanging.
        if (!field) {
            m_promptsSeen.append(QStringLiteral("no name prompt"));
            QTest::keyClick(&modal, Qt::Key_Escape);
            return;
        }
        // Noted before setText, which replaces both the text and the selection. Renaming Erster.pb
        // gives "Rename|Erster.pb|Erster": the extension is left out of the selection.
        m_promptsSeen.append(prompt->windowTitle() + u'|' + prompt->textValue() + u'|' +
                             field->selectedText());
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

void OrganiseWindowTest::finishCommand() {
    // Both conditions are needed: the queue may be empty before the prompt has opened, and the
    // command may still have work queued once it is answered.
    QVERIFY(iterateUntil(*m_session,
                         [&] { return m_answers->pending() == 0 && m_session->queue().empty(); }));
}

void OrganiseWindowTest::f2RenamesTheSelectedFileAndTheOpenFileFollows() {
    clickRow(list(), rowNamed(list(), "Erster.pb"));
    // The file must be open before the rename, since the test is about the open file following its
    // new name.
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    answerPrompt(QStringLiteral("Neu"));
    QTest::keyClick(&list(), Qt::Key_F2);
    finishCommand();
    QCOMPARE(m_promptsSeen, QStringList{QStringLiteral("Rename|Erster.pb|Erster")});
    // Only "Neu" was typed, so the extension .pb was added to it.
    QVERIFY(m_folder->isFile(QStringLiteral("Archiv/Neu.pb")));
    QVERIFY(m_folder->isFile(QStringLiteral("Archiv/Neu.pb.backup")));
    QVERIFY(!m_folder->isFile(QStringLiteral("Archiv/Erster.pb")));
    QCOMPARE(window().nameField().text(), QStringLiteral("Neu.pb"));
    QCOMPARE(m_session->commands().state().currentFile, std::string("Archiv/Neu.pb"));
    // The list shows the new name and selects the open file again.
    QVERIFY(iterateUntil(*m_session, [&] {
        // The index is negative without a selection, so it is tested before it is used to ask for
        // a name.
        return list().selectedIndex() >= 0 && list().itemName(list().selectedIndex()) == "Neu.pb";
    }));
    // Another program's change of it under the new name shows as well.
    m_folder->write(QStringLiteral("Archiv/Neu.pb"), "; von aussen\r\n");
    // The file ends in a line break that the editor's text does not have, so the comparison leaves
    // it out.
    QVERIFY(
        iterateUntil(*m_session, [&] { return window().editor().editorText() == "; von aussen"; }));
}

void OrganiseWindowTest::theRenamePromptShowsALongNameWhole() {
    const QString name = QStringLiteral("Datei 1 Übersetzungsprogramm für Größenänderungen.pb");
    m_folder->write(QStringLiteral("Archiv/") + name, "Debug 1\r\n");
    // The file was written after the start, so the list has to notice it first; rowNamed is
    // negative until then.
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), name.toStdString()) >= 0; }));
    clickRow(list(), rowNamed(list(), name.toStdString()));
    bool whole = false;
    m_answers->add([&](QWidget& modal) {
        auto* field = modal.findChild<QLineEdit*>();
        QVERIFY(field);
        // With the cursor after the extension, the first letter is still in sight.
        field->setCursorPosition(int(field->text().size()));
        // Asks which character lies 3 pixels inside the left edge, at half height. Position 0
        // means that the text is not scrolled; in a field too narrow for the name, the cursor at
        // the end would have pushed the first letters out.
        whole = field->text() == name &&
                field->cursorPositionAt(field->contentsRect().topLeft() +
                                        QPoint(3, field->contentsRect().height() / 2)) == 0;
        QTest::keyClick(field, Qt::Key_Escape);
    });
    QTest::keyClick(&list(), Qt::Key_F2);
    finishCommand();
    // Set only inside the answer, so it stays false if the prompt or its field never appeared.
    QVERIFY(whole);
}

void OrganiseWindowTest::aNameThatIsNotUtf8ShowsItsUmlauts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::string>("renamed");
    // The typed text equals the shown one, so the file must keep its single bytes F6 and DF and
    // not be converted.
    QTest::newRow("left unchanged in the rename prompt keeps its bytes")
        << QStringLiteral("Größe.pb")
        << std::string("Gr\xf6\xdf"
                       "e.pb");
    // Here the name really changes and is written anew: ö becomes C3 B6 and ß becomes C3 9F.
    QTest::newRow("changed there becomes UTF-8") << QStringLiteral("Größer.pb")
                                                 << std::string("Gr\xc3\xb6\xc3\x9f"
                                                                "er.pb");
}

// As an archive unpacked from an old Windows system has them: "Größe.pb" in Windows-1252, shown
// as such in the list, the name field and the rename prompt.
void OrganiseWindowTest::aNameThatIsNotUtf8ShowsItsUmlauts() {
    QFETCH(QString, typed);
    QFETCH(std::string, renamed);
    // The literal is split because a hex escape takes in all hex digits that follow: "\xdfe" would
    // be read as one character.
    const std::string name = "Gr\xf6\xdf"
                             "e.pb";
    const std::string folder = QFile::encodeName(m_folder->path()).toStdString() + "/Archiv/";
    // A plain stream takes the name as bytes, where a QString would be encoded on the way. The
    // temporary stream closes at the end of the statement, so the content is written before the
    // list is asked.
    QVERIFY(std::ofstream(folder + name, std::ios::binary) << "Debug 2\r\n");
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), name) >= 0; }));
    // The row is found by the raw bytes, while the cell's text below is the decoded form.
    const int row = rowNamed(list(), name);
    QCOMPARE(list().model()->index(row, 0).data().toString(), QStringLiteral("Größe.pb"));
    clickRow(list(), row);
    QVERIFY(iterateUntil(
        *m_session, [&] { return window().nameField().text() == QStringLiteral("Größe.pb"); }));

    answerPrompt(typed);
    QTest::keyClick(&list(), Qt::Key_F2);
    finishCommand();
    QCOMPARE(m_promptsSeen, QStringList{QStringLiteral("Rename|Größe.pb|Größe")});
    QVERIFY(std::filesystem::exists(folder + renamed));
    // The state keeps the name in its bytes on disk, not in the form shown to the user.
    QCOMPARE(m_session->commands().state().currentFile, "Archiv/" + renamed);
}

void OrganiseWindowTest::contextMenuOffersRenameAndNewFolder() {
    const int row = rowNamed(list(), "Erster.pb");
    const QPoint at = list().visualRect(list().model()->index(row, 0)).center();
    QStringList items;
    int selectedMeanwhile = -1;
    // Started before the event is sent, because an open menu can hold up sendEvent until it is
    // closed; the timer then clicks from inside that wait.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        selectedMeanwhile = list().selectedIndex();
        for (const QAction* action : menu->actions())
            items.append(action->text());
        // The second item, "New Folder…", whose prompt gets the answer queued below.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions()[1]).center());
    });
    answerPrompt(QStringLiteral("Ordner"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list().viewport()->mapToGlobal(at));
    QApplication::sendEvent(list().viewport(), &click);
    QCOMPARE(items, (QStringList{QStringLiteral("Rename…"), QStringLiteral("New Folder…")}));
    // The menu acts on the row it was opened on.
    QCOMPARE(selectedMeanwhile, row);
    finishCommand();
    QCOMPARE(m_promptsSeen, QStringList{QStringLiteral("New Folder||")});
    QVERIFY(QFileInfo(m_folder->path(QStringLiteral("Archiv/Ordner"))).isDir());
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list(), "Ordner") >= 0; }));
}

void OrganiseWindowTest::filesDroppedFromOutsideAreImported() {
    // The events only point to this data, so it has to outlive them all.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(m_folder->path(QStringLiteral("Extern/Import.pb"))),
                   QUrl::fromLocalFile(m_folder->path(QStringLiteral("Extern/Zwei.pb")))});
    const QPoint at = list().viewport()->rect().center();
    // Enter, move and drop follow in the order of a real drag, and each has to be accepted, since
    // Qt delivers no drop where the move was refused.
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &drop);
    QVERIFY(drop.isAccepted());
    finishCommand();
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Import.pb")), QByteArray("; importiert\r\n"));
    QCOMPARE(m_folder->read(QStringLiteral("Archiv/Zwei.pb")), QByteArray("; zwei\r\n"));
    // After several files, the last one imported is the one named in the field.
    QCOMPARE(window().nameField().text(), QStringLiteral("Zwei.pb"));

    // Text without files is no drop for the list.
    QMimeData text;
    text.setText(QStringLiteral("Debug 1"));
    QDragMoveEvent textMove(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &textMove);
    QVERIFY(!textMove.isAccepted());
}

void OrganiseWindowTest::deleteRemovesOnlyAnEmptyFolder() {
    clickRow(list(), rowNamed(list(), "Unter"));
    // One answer is queued, for the notice that the folder is not empty.
    m_answers->clickButton(QMessageBox::Ok);
    chooseMenuItem(window(), QStringLiteral("Delete"));
    finishCommand();
    QCOMPARE(m_answers->messages(),
             QStringList{QStringLiteral("Fehler: Ordner ist nicht leer!\nArchiv/Unter")});
    QVERIFY(m_folder->isFile(QStringLiteral("Archiv/Unter/Dritter.pb")));

    // No answer is queued this time: the empty folder is expected to go without a prompt, and
    // finishCommand waits for the queue alone.
    clickRow(list(), rowNamed(list(), "Leer"));
    chooseMenuItem(window(), QStringLiteral("Delete"));
    finishCommand();
    QVERIFY(!QFileInfo::exists(m_folder->path(QStringLiteral("Archiv/Leer"))));
}

QTEST_MAIN(OrganiseWindowTest)
#include "OrganiseWindowTest.moc"
