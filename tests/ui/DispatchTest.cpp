/*
 * Sends one program event at a time through dispatch and checks what it sets off. Each table row
 * gives the event, the state it meets and the expected outcome. The test runs real
 * OpenFileCommands on a scripted view in a fresh folder, then compares the returned step, the
 * recorded calls, the modified mark and whether a backup folder appeared. View and layout record
 * into one shared list, so the order of calls between them is checked too.
 */
#include "ui/Dispatch.h"

#include "WindowTesting.h"
#include "archive/ArchiveView.h"
#include "archive/OpenFileCommands.h"
#include "highlight/Vocabulary.h"

#include <QDir>
#include <QTest>
#include <deque>
#include <utility>

using namespace quelltruhe;

namespace {

// A view that records every call that acts or asks and answers questions from a script; unlike
// the archive tests' strict ScriptedView, a question past the script's end is answered No.
class LenientScriptedView : public ArchiveView {
  public:
    // Compared as a whole with the row's list, so an unexpected extra call fails the row just as a
    // missing one does. Plain queries such as editorText are not recorded, which keeps the rows to
    // calls that act or ask.
    QStringList calls;
    // Used up from the front, one entry for each askYesNo or askYesNoCancel.
    std::deque<bool> answers;
    std::string editor;
    std::string folder = "Archiv/";
    bool focus = false;

    void setEditorText(std::string text) override {
        calls.append("setEditorText");
        editor = std::move(text);
    }
    std::string editorText() override { return editor; }
    void setNameField(const std::string&) override { calls.append("setNameField"); }
    std::string nameField() override { return {}; }
    void showHtml(const std::string&) override { calls.append("showHtml"); }
    void showSourcePage(const std::string&, const Vocabulary&) override {
        calls.append("showSourcePage");
    }
    std::string listFolder() override { return folder; }
    void showArchiveInList() override {
        calls.append("showArchiveInList");
        // The state follows the call, so a later listFolder no longer gives the folder the row
        // started with.
        folder = "Archiv/";
    }
    // No row has a selection, which is why Delete and Rename are expected to do nothing.
    int selectedIndex() override { return -1; }
    bool isSelectedFile(int) override { return false; }
    std::string itemName(int) override { return {}; }
    int itemCount() override { return 0; }
    void markSelected(int) override { calls.append("markSelected"); }
    bool editorHasFocus() override { return focus; }
    void cutEditorSelection() override { calls.append("cutEditorSelection"); }
    void selectAllEditorText() override { calls.append("selectAllEditorText"); }
    bool askYesNo(const std::string&) override {
        calls.append("askYesNo");
        // The answer is read before the entry is removed, and both steps check for an empty
        // script, because front and pop_front on an empty deque are undefined.
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        return answer;
    }
    void showNotice(const std::string&) override { calls.append("showNotice"); }
    std::string pickSaveFile(const std::string&, const std::string&, const std::string&) override {
        calls.append("pickSaveFile");
        // An empty path stands for a cancelled dialog, so no row gets as far as writing a file
        // under a new name.
        return {};
    }
    std::vector<std::string> pickOpenFiles(const std::string&, const std::string&) override {
        calls.append("pickOpenFiles");
        return {};
    }
    std::string askName(const std::string&, const std::string&, const std::string&) override {
        calls.append("askName");
        return {};
    }
    Answer askYesNoCancel(const std::string&) override {
        calls.append("askYesNoCancel");
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        // Cancel is never given: true becomes Yes, while false or an empty script becomes No.
        return answer ? Answer::Yes : Answer::No;
    }
    bool askYesNoDefaultNo(const std::string&) override {
        calls.append("askYesNoDefaultNo");
        // Takes nothing from the script, so an entry there stays for the other two questions.
        return false;
    }
    bool editorTextFitsEncoding() override { return true; }
    void convertEditorToUtf8() override { calls.append("convertEditorToUtf8"); }
    void watchOpenFile(const std::string&) override {}
    // Does the work at once on the calling thread, so its effects are complete when this returns.
    void runMeanwhile(const std::string&, const std::function<void()>& work) override { work(); }
};

// Keeps a reference to the view's list instead of one of its own, so the view must outlive it.
class RecordingLayout : public LayoutActions {
  public:
    explicit RecordingLayout(QStringList& calls) : m_calls(calls) {}
    void relayout() override { m_calls.append("relayout"); }
    void splitterPress() override { m_calls.append("splitterPress"); }
    void splitterTick() override { m_calls.append("splitterTick"); }
    void splitterRelease() override { m_calls.append("splitterRelease"); }

  private:
    QStringList& m_calls;
};

// For events that need only their kind; the remaining members keep their defaults.
ProgramEvent windowEvent(ProgramEvent::Kind kind) {
    return {kind};
}

// One event, the state it meets, and what dispatching it must do.
struct Case {
    // A row names only what differs from these defaults. Designated initializers must follow the
    // order of declaration, so moving a member breaks rows that name it.
    ProgramEvent event = {};
    bool modified = false;
    std::string editorText = {};
    bool editorFocus = false;
    // An empty string stands for the drive overview.
    std::string listFolder = "Archiv/";
    std::deque<bool> answers = {};
    // The view's and the layout's calls that act or ask, in order.
    QStringList calls = {};
    LoopStep step = LoopStep::Continue;
    bool modifiedAfter = false;
    bool backupMade = false;
};

} // namespace

// Lets a Case travel through the table as a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Case)

class DispatchTest : public QObject {
    Q_OBJECT
  private slots:
    void eachEventRunsItsAction_data();
    void eachEventRunsItsAction();
};

void DispatchTest::eachEventRunsItsAction_data() {
    using Kind = ProgramEvent::Kind;
    QTest::addColumn<Case>("testCase");
    // The calls that reset the view, in the order they must come.
    const QStringList reset{"showArchiveInList", "setEditorText", "setNameField", "showHtml"};

    // All other members are defaults: no calls, nothing modified, no backup, and the program goes
    // on.
    QTest::newRow("idle") << Case{.event = windowEvent(Kind::Idle)};
    QTest::newRow("timer") << Case{.event = windowEvent(Kind::Timer), .calls = {"splitterTick"}};
    QTest::newRow("resize") << Case{.event = windowEvent(Kind::Resized), .calls = {"relayout"}};
    QTest::newRow("press") << Case{.event = windowEvent(Kind::LeftButtonPressed),
                                   .calls = {"splitterPress"}};
    QTest::newRow("release") << Case{.event = windowEvent(Kind::LeftButtonReleased),
                                     .calls = {"splitterRelease"}};
    QTest::newRow("editor change")
        << Case{.event = windowEvent(Kind::EditorChanged), .modifiedAfter = true};
    // With no file open and an empty editor, Save resets the view.
    QTest::newRow("save button") << Case{.event = windowEvent(Kind::SaveClicked), .calls = reset};
    // Nothing modified, so no question; the dialogs are cancelled.
    QTest::newRow("new") << Case{.event = commandEvent(Command::New), .calls = {"pickSaveFile"}};
    QTest::newRow("load") << Case{.event = commandEvent(Command::Load), .calls = {"pickOpenFiles"}};
    // Nothing is selected in the list, so Delete does not even ask.
    QTest::newRow("delete") << Case{.event = commandEvent(Command::Delete)};
    // Nothing is modified, so the backup is made without a question first.
    QTest::newRow("backup") << Case{.event = commandEvent(Command::Backup), .backupMade = true};
    // Nothing is selected, so Rename does not ask; New Folder asks, and the prompt is cancelled.
    QTest::newRow("rename") << Case{.event = commandEvent(Command::Rename)};
    QTest::newRow("new folder") << Case{.event = commandEvent(Command::NewFolder),
                                        .calls = {"askName"}};
    // Dropped files are offered to save first, like Load; the file to import is missing, so
    // the user is told and nothing is opened.
    QTest::newRow("files dropped")
        << Case{.event = {Kind::FilesDropped, Command::New, {"Extern/x.pb"}, {}},
                .modified = true,
                .calls = {"askYesNoCancel", "showNotice"},
                .modifiedAfter = true};
    QTest::newRow("quit") << Case{.event = commandEvent(Command::Quit), .step = LoopStep::Leave};
    QTest::newRow("close request")
        << Case{.event = windowEvent(Kind::CloseRequest), .step = LoopStep::Leave};
    // The script is empty, so the offer is answered No, and No leaves the modified mark set.
    QTest::newRow("list click offers saving") << Case{.event = windowEvent(Kind::ListClicked),
                                                      .modified = true,
                                                      .calls = {"askYesNoCancel"},
                                                      .modifiedAfter = true};
    // No file is open, so there is nothing to show again.
    QTest::newRow("open file changed") << Case{.event = windowEvent(Kind::OpenFileChanged)};
    QTest::newRow("list change to the drive overview") << Case{
        .event = windowEvent(Kind::ListChanged), .listFolder = "", .calls = {"showArchiveInList"}};
    // The command concerns the editor only, so without the focus there it must neither cut nor set
    // the modified mark.
    QTest::newRow("cut without focus") << Case{.event = commandEvent(Command::CutInEditor)};
    QTest::newRow("cut in the editor") << Case{.event = commandEvent(Command::CutInEditor),
                                               .editorFocus = true,
                                               .calls = {"cutEditorSelection"},
                                               .modifiedAfter = true};
    QTest::newRow("select all without focus")
        << Case{.event = commandEvent(Command::SelectAllInEditor)};
    // Selecting changes no text, so unlike the cut above it leaves the modified mark unset.
    QTest::newRow("select all in the editor")
        << Case{.event = commandEvent(Command::SelectAllInEditor),
                .editorFocus = true,
                .calls = {"selectAllEditorText"}};

    // Unsaved text and no file open: Yes asks for a name; cancelling it keeps the program going
    // and backs up nothing.
    const auto unsaved = [](ProgramEvent e, bool yes, QStringList calls, LoopStep step,
                            bool backupMade) {
        // The mark stays set in all these rows, since neither No nor a cancelled name dialog saves
        // the text.
        return Case{.event = e,
                    .modified = true,
                    .editorText = "If a",
                    .answers = {yes},
                    .calls = calls,
                    .step = step,
                    .modifiedAfter = true,
                    .backupMade = backupMade};
    };
    // The script {true} answers Yes, the name dialog then returns an empty path, and the step must
    // be Continue, so unsaved text is not lost by quitting.
    QTest::newRow("quit, save cancelled")
        << unsaved(commandEvent(Command::Quit), true, {"askYesNoCancel", "pickSaveFile"},
                   LoopStep::Continue, false);
    QTest::newRow("close, save cancelled")
        << unsaved(windowEvent(Kind::CloseRequest), true, {"askYesNoCancel", "pickSaveFile"},
                   LoopStep::Continue, false);
    QTest::newRow("backup, save cancelled")
        << unsaved(commandEvent(Command::Backup), true, {"askYesNoCancel", "pickSaveFile"},
                   LoopStep::Continue, false);
    // With the script {false} there is one question, no name dialog, and the program leaves.
    QTest::newRow("quit, not saved")
        << unsaved(commandEvent(Command::Quit), false, {"askYesNoCancel"}, LoopStep::Leave, false);
    QTest::newRow("close, not saved") << unsaved(windowEvent(Kind::CloseRequest), false,
                                                 {"askYesNoCancel"}, LoopStep::Leave, false);
    // No declines only the saving: the backup is still made and the program goes on.
    QTest::newRow("backup, not saved") << unsaved(commandEvent(Command::Backup), false,
                                                  {"askYesNoCancel"}, LoopStep::Continue, true);
}

void DispatchTest::eachEventRunsItsAction() {
    QFETCH(Case, testCase);
    WindowWorkingFolder folder;
    folder.write(QStringLiteral("Archiv/Erster.pb"), "If a");
    LenientScriptedView view;
    view.editor = testCase.editorText;
    view.focus = testCase.editorFocus;
    view.folder = testCase.listFolder;
    view.answers = testCase.answers;
    const Vocabulary vocabulary = Vocabulary::builtIn();
    OpenFileCommands commands(view, vocabulary);
    if (testCase.modified) {
        // Sets the modified mark the way an edit does. It must cause no recorded call, because the
        // list is not cleared before the dispatch.
        commands.onEditorChanged();
    }
    RecordingLayout layout(view.calls);

    // The one dispatch happens inside this comparison, and the checks below read what it left
    // behind. The step comes first, so if it is wrong the others are not reached.
    QCOMPARE(dispatch(testCase.event, commands, layout), testCase.step);
    QCOMPARE(view.calls, testCase.calls);
    QCOMPARE(commands.state().modified, testCase.modifiedAfter);
    // Only the star is a wildcard in this filter and the brackets are literal. The folder is fresh
    // for each row, so a match can only come from this row's event.
    const QStringList backups =
        QDir(folder.path()).entryList({QStringLiteral("Backup (*)")}, QDir::Dirs);
    QCOMPARE(!backups.isEmpty(), testCase.backupMade);
}

QTEST_MAIN(DispatchTest)
#include "DispatchTest.moc"
