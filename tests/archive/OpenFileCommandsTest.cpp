/*
 * Runs the editor's file commands against a scripted view and real files in a working folder. A
 * test prepares the answers to dialogs and questions, runs a command, and then compares the calls
 * the view recorded, the state (open file, modified flag, select countdown) and the bytes on disk.
 * The helpers at the top build the expected call texts, so a wrong order of calls fails just as a
 * wrong call does. CommandsTest owns the view and the commands; the other suites derive from it.
 */
#include "archive/OpenFileCommands.h"

#include "ScriptedView.h"
#include "WorkingFolder.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

const std::string SAVE_QUESTION =
    "Letzte Änderungen wurden nicht gespeichert!\r\nJetzt Speichern ?";
const std::string EXISTS_QUESTION = "Eine Datei mit diesem Namen existiert bereits!";
const std::string DELETE_QUESTION = "Datei wirklich löschen?";
// Carries its quotes already, so the dialog calls insert it without quoted().
const std::string FILTER = "\"PureBasic|*.pb;*.pbi\"";

std::string askCall(const std::string& question) {
    return "askYesNo(" + quoted(question) + ")";
}

const std::string OFFER_SAVE_CALL = "askYesNoCancel(" + quoted(SAVE_QUESTION) + ")";

// The form with No as the default belongs to the questions before a delete and before a save that
// has no backup copy, overwrites another program's change or turns zero bytes into line breaks. A
// name already taken and a change of encoding are asked about with askCall().
std::string cautiousAskCall(const std::string& question) {
    return "askYesNoDefaultNo(" + quoted(question) + ")";
}

std::string deleteQuestion(const std::string& path) {
    return DELETE_QUESTION + "\r\n" + path;
}

// A notice of a failure names the path and, below it, the system's reason.
std::string noticeCall(const std::string& first, const std::string& path,
                       const std::string& reason = {}) {
    // Without a reason the text ends with the path and no line break follows; the notice for an
    // unreadable file has this form.
    return "showNotice(" + quoted(first + "\r\n" + path + (reason.empty() ? "" : "\r\n") + reason) +
           ")";
}

std::string systemReason(int error) {
    // Takes the text from StorageResult, so that the expected notices use the same wording as the
    // results of the storage functions.
    return StorageResult::fromErrno(error).reason;
}

std::string saveFailedCall(const std::string& path, int error) {
    return noticeCall("Fehler: Datei konnte nicht gespeichert werden!", path, systemReason(error));
}

std::string saveDialogCall(const std::string& folder) {
    return "pickSaveFile(\"Save\", " + quoted(folder) + ", " + FILTER + ")";
}

const std::string LOAD_DIALOG = "pickOpenFiles(\"Load\", " + FILTER + ")";

// The calls of a reset in their order: the list goes back to the archive, then text, name and page
// are emptied. A successful delete shows the last three without the first.
const std::vector<std::string> RESET = {"showArchiveInList()", "setEditorText(\"\")",
                                        "setNameField(\"\")", "showHtml(\"\")"};

std::string pageCall(const std::string& path) {
    return "showSourcePage(" + quoted(path) + ")";
}

std::vector<std::string> openCalls(const std::string& editorText, const std::string& path) {
    // The page is asked for before the editor gets its text. `editorText` is the editor's form of
    // the content, with CR LF between lines and no line end after the last: the file "If
    // a\nEndIf\n" is expected as "If a\r\nEndIf". The name is what follows the last slash; for a
    // path without one, rfind() gives npos, and npos + 1 wraps to 0, which takes the whole path.
    return {pageCall(path), "setEditorText(" + quoted(editorText) + ")",
            "setNameField(" + quoted(path.substr(path.rfind('/') + 1)) + ")"};
}

template <typename... Parts> std::vector<std::string> concat(const Parts&... parts) {
    // Appends the parts in the order of the arguments. Each part must be a container, so a single
    // call is wrapped in std::vector{...} by the tests.
    std::vector<std::string> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

class CommandsTest : public WorkingFolder {
  protected:
    void SetUp() override {
        WorkingFolder::SetUp();
        // Must follow the base class's SetUp, since the path is relative and belongs in the test's
        // own folder.
        fs::create_directory("Archiv");
    }

    // Opens `path` with `content` as a click on it would, and forgets the calls so far.
    void openFile(const std::string& path, const std::string& content) {
        writeFile(path, content);
        // Opening leaves the modified flag unset and resets no running countdown. The calls are
        // forgotten afterwards, so a test's expected list starts with the command it is about.
        ASSERT_TRUE(commands.openArchiveFile(path));
        view.forgetCalls();
    }

    void type(const std::string& text) {
        // Typing has two halves: the text in the view and the event that tells the commands of it.
        // Without the event the text would count as unmodified, and nothing would ask about saving
        // it.
        view.editor = text;
        commands.onEditorChanged();
    }

    std::string pageOf(const std::string& path) const { return buildSourcePage(path, vocabulary); }

    void expectState(const std::string& currentFile, bool modified, int selectCountdown) {
        // A countdown of 0 means that no selection is pending. Saving, creating or loading a file
        // starts it at 1, and each tick adds one until the tenth marks the file's row and sets it
        // back to 0.
        EXPECT_EQ(commands.state().currentFile, currentFile);
        EXPECT_EQ(commands.state().modified, modified);
        EXPECT_EQ(commands.state().selectCountdown, selectCountdown);
    }

    // Advances the delayed selection as `count` loop iterations do.
    void tick(int count) {
        for (int i = 0; i < count; ++i)
            commands.tickSelectCountdown();
    }

    const Vocabulary vocabulary = Vocabulary::builtIn();
    ScriptedView view;
    // Declared after the view and the vocabulary because its initializer uses both, and members
    // are initialized in the order of their declaration.
    OpenFileCommands commands{view, vocabulary};
};

// These suites add nothing to the fixture; they give the tests of one command a common name in
// reports and filters.
class OpenAndReset : public CommandsTest {};
class SaveCommand : public CommandsTest {};
class OfferSave : public CommandsTest {};
class NewCommand : public CommandsTest {};
class LoadCommand : public CommandsTest {};
class DeleteCommand : public CommandsTest {};
class ListEvents : public CommandsTest {};
class EditorCommands : public CommandsTest {};
class DelayedSelection : public CommandsTest {};

TEST_F(OpenAndReset, ResetEmptiesTheViewAndForgetsTheFile) {
    openFile("Archiv/a.pb", "a");
    type("changed");
    // The list shows another folder than the archive's, so that the reset has something to bring
    // back.
    view.folder = "Archiv/sub/";
    // A reset asks nothing and saves nothing: the typed text is gone, and the file on disk keeps
    // its content.
    commands.resetView();
    EXPECT_THAT(view.effects(), ElementsAreArray(RESET));
    EXPECT_EQ(view.folder, "Archiv/");
    expectState("", false, 0);
    EXPECT_EQ(readFile("Archiv/a.pb"), "a");
}

TEST_F(OpenAndReset, OpenShowsTheFileInEditorFormAndAsPage) {
    writeFile("Archiv/Test.pb", "If a\nEndIf\n");
    view.answerSaveDialog("Archiv/other.pb"); // only for a running countdown

    // Creating a file starts the countdown at 1, and two ticks bring it to 3. Opening another file
    // must leave it at 3, neither stopped nor begun again.
    commands.newFile();
    tick(2);
    view.forgetCalls();

    EXPECT_TRUE(commands.openArchiveFile("Archiv/Test.pb"));
    EXPECT_THAT(view.effects(), ElementsAreArray(openCalls("If a\r\nEndIf", "Archiv/Test.pb")));
    EXPECT_EQ(view.html, pageOf("Archiv/Test.pb"));
    expectState("Archiv/Test.pb", false, 3);
}

TEST_F(OpenAndReset, OpenOfWhatIsNoFileResets) {
    fs::create_directory("Archiv/folder.pb");
    for (const std::string path : {"Archiv/missing.pb", "Archiv/folder.pb", ""}) {
        // A file is opened before each try, so that the reset has a text, a name and an open file
        // to clear; otherwise a call that did nothing would leave the same state.
        openFile("Archiv/a.pb", "a");
        EXPECT_FALSE(commands.openArchiveFile(path));
        EXPECT_THAT(view.effects(), ElementsAreArray(RESET)) << quoted(path);
        expectState("", false, 0);
    }
}

TEST_F(SaveCommand, WritesTheTextAndKeepsThePreviousContent) {
    openFile("Archiv/a.pb", "old\n");
    type("new\r\ntext");
    EXPECT_TRUE(commands.saveCurrentFile());
    EXPECT_EQ(readFile("Archiv/a.pb"), "new\r\ntext");
    EXPECT_EQ(readFile("Archiv/a.pb.backup"), "old\n");
    // Saving refreshes the page but does not set the editor's text again, which would be needless
    // as the editor holds it already.
    EXPECT_THAT(view.effects(), ElementsAre(pageCall("Archiv/a.pb")));
    EXPECT_EQ(view.html, pageOf("Archiv/a.pb"));
    EXPECT_EQ(view.editor, "new\r\ntext");
    expectState("Archiv/a.pb", false, 1);

    // The second save moves the backup on by one version: "old\n" is lost, and the text of the
    // first save takes its place. The backup holds just the version before the current one.
    type("third");
    EXPECT_TRUE(commands.saveCurrentFile());
    EXPECT_EQ(readFile("Archiv/a.pb.backup"), "new\r\ntext"); // the first saved version
    EXPECT_EQ(readFile("Archiv/a.pb"), "third");
}

TEST_F(SaveCommand, WithoutFileAndTextResets) {
    // True although no file is written: there is nothing to lose, so a caller that waits for the
    // save may go on.
    EXPECT_TRUE(commands.saveCurrentFile());
    EXPECT_THAT(view.effects(), ElementsAreArray(RESET));
    EXPECT_THAT(namesIn("Archiv"), IsEmpty());
}

// Saving never drops the user's text: when it cannot write, the text stays and the user is told.
TEST_F(SaveCommand, FailedWriteTellsTheUserAndKeepsTheText) {
    const std::string notRegular = "Not a regular file";
    const struct {
        const char* what;
        // Runs after the file was opened and changed, so that opening succeeds and the save alone
        // meets the obstacle.
        void (*spoil)();
        std::string reason;
    } cases[] = {
        {"read-only file", [] { setMode("Archiv/a.pb", 0444); }, systemReason(EACCES)},
        {"folder gone", [] { fs::remove_all("Archiv"); }, systemReason(ENOENT)},
        {"now a folder",
         [] {
             fs::remove("Archiv/a.pb");
             fs::create_directory("Archiv/a.pb");
         },
         systemReason(EISDIR)},
        // Another program put them in the file's place: neither is waited on, read or written.
        {"now a pipe",
         [] {
             fs::remove("Archiv/a.pb");
             ASSERT_EQ(::mkfifo("Archiv/a.pb", 0666), 0);
         },
         notRegular},
        {"now an endless device",
         [] {
             fs::remove("Archiv/a.pb");
             // A read of this device never reaches an end, so a save that read it for the backup
             // copy would not return. Making a device node needs root's rights, without which the
             // assertion fails.
             ASSERT_EQ(::mknod("Archiv/a.pb", S_IFCHR | 0666, ::makedev(1, 5)), 0);
         },
         notRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a pipe, a device, a folder or no archive at all, and a
        // fresh folder gives each case the same start.
        fs::remove_all("Archiv");
        fs::create_directory("Archiv");
        openFile("Archiv/a.pb", "old");
        writeFile("Archiv/a.pb.backup", "older");
        type("typed");
        c.spoil();
        EXPECT_FALSE(commands.saveCurrentFile());
        EXPECT_THAT(view.effects(),
                    ElementsAre(noticeCall("Fehler: Datei konnte nicht gespeichert werden!",
                                           "Archiv/a.pb", c.reason)));
        EXPECT_EQ(view.editor, "typed");
        expectState("Archiv/a.pb", true, 0);
        // In the other cases nothing regular is left under this name, and reading a pipe or an
        // endless device here would hang the test itself.
        if (fs::is_regular_file("Archiv/a.pb")) {
            EXPECT_EQ(readFile("Archiv/a.pb"), "old");
        }
        // A save that did not happen keeps the copy of the one before.
        if (fs::exists("Archiv/a.pb.backup")) {
            EXPECT_EQ(readFile("Archiv/a.pb.backup"), "older");
        }
    }
}

TEST_F(SaveCommand, VanishedFileIsWrittenAgain) {
    openFile("Archiv/a.pb", "old");
    type("typed");
    fs::remove("Archiv/a.pb");
    // A missing file is no obstacle: the save creates it again without a question. With no earlier
    // content on disk, no backup is made either.
    EXPECT_TRUE(commands.saveCurrentFile());
    EXPECT_EQ(readFile("Archiv/a.pb"), "typed");
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb")); // nothing to keep as ".backup"
    EXPECT_THAT(view.effects(), ElementsAre(pageCall("Archiv/a.pb")));
    expectState("Archiv/a.pb", false, 1);
}

TEST_F(SaveCommand, TextWithoutFileIsSavedUnderAPickedName) {
    type("If x\r\nEndIf\r\n");
    view.answerSaveDialog("Archiv/neu");
    EXPECT_TRUE(commands.saveCurrentFile());
    // The picked name gets ".pb", and the file gets the text byte for byte with its last line end.
    // It is then opened like any other file, which is why the editor's form below lacks that line
    // end.
    EXPECT_EQ(readFile("Archiv/neu.pb"), "If x\r\nEndIf\r\n");
    EXPECT_THAT(view.effects(),
                ElementsAreArray(concat(std::vector{saveDialogCall("Archiv/")},
                                        openCalls("If x\r\nEndIf", "Archiv/neu.pb"))));
    EXPECT_EQ(view.html, pageOf("Archiv/neu.pb"));
    expectState("Archiv/neu.pb", false, 1);
}

TEST_F(SaveCommand, TextWithoutFileStaysWhenNotSaved) {
    writeFile("Archiv/taken.pb", "taken");
    writeFile("Archiv/locked.pb", "locked");
    setMode("Archiv/locked.pb", 0444);
    const struct {
        const char* answer;
        bool overwrite;
        // The calls in their order: the dialog, the question if the name is taken, and the notice
        // if the write fails. A cancelled dialog and a No to the question end the save without a
        // notice.
        std::vector<std::string> effects;
    } cases[] = {
        {"", false, {saveDialogCall("Archiv/")}},
        {"Archiv/taken", false, {saveDialogCall("Archiv/"), askCall(EXISTS_QUESTION)}},
        {"Archiv/locked.pb",
         true,
         {saveDialogCall("Archiv/"), askCall(EXISTS_QUESTION),
          saveFailedCall("Archiv/locked.pb", EACCES)}},
        {"Gone/x.pb", false, {saveDialogCall("Archiv/"), saveFailedCall("Gone/x.pb", ENOENT)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // No file becomes open in any of the cases, so this text again belongs to none and leads
        // to the dialog.
        type("typed");
        view.forgetCalls();
        view.answerSaveDialog(c.answer);
        // An answer is prepared just for the cases whose list has the question in second place.
        // For "Gone/x.pb" no name is taken, so the write fails without a question before it.
        if (c.effects.size() > 1 && c.effects[1] == askCall(EXISTS_QUESTION))
            view.expectQuestion(EXISTS_QUESTION, c.overwrite);
        EXPECT_FALSE(commands.saveCurrentFile());
        EXPECT_THAT(view.effects(), ElementsAreArray(c.effects));
        EXPECT_EQ(view.editor, "typed");
        expectState("", true, 0);
    }
    EXPECT_EQ(readFile("Archiv/taken.pb"), "taken");
    EXPECT_EQ(readFile("Archiv/locked.pb"), "locked");
    // A missing folder in the picked path is not created.
    EXPECT_FALSE(exists("Gone"));
}

TEST_F(SaveCommand, TextWithoutFileOverwritesAnExistingNameOnYes) {
    writeFile("Archiv/taken.pb", "taken");
    type("typed");
    view.answerSaveDialog("Archiv/taken.pb");
    view.expectQuestion(EXISTS_QUESTION, true);
    EXPECT_TRUE(commands.saveCurrentFile());
    // Yes lets the typed text replace the file, and the content before it goes into the backup, as
    // in a save of an open file.
    EXPECT_EQ(readFile("Archiv/taken.pb"), "typed");
    EXPECT_EQ(readFile("Archiv/taken.pb.backup"), "taken");
    expectState("Archiv/taken.pb", false, 1);
}

TEST_F(OfferSave, AsksOnlyAboutChanges) {
    openFile("Archiv/a.pb", "old");
    EXPECT_TRUE(commands.offerSave());
    // calls() also lists what the view was merely asked for, which effects() leaves out. An
    // unchanged text must not even lead to a look at the editor.
    EXPECT_THAT(view.calls(), IsEmpty());

    type("typed");
    view.expectQuestion(SAVE_QUESTION, false);
    // No gives true as well: the caller may go on. offerSave() itself keeps the text and the
    // modified flag; whether the text is dropped is up to the command that follows.
    EXPECT_TRUE(commands.offerSave());
    EXPECT_THAT(view.effects(), ElementsAre(OFFER_SAVE_CALL));
    EXPECT_EQ(readFile("Archiv/a.pb"), "old");
    EXPECT_EQ(view.editor, "typed");
    expectState("Archiv/a.pb", true, 0);
}

TEST_F(OfferSave, YesSaves) {
    openFile("Archiv/a.pb", "old");
    type("typed");
    view.expectQuestion(SAVE_QUESTION, true);
    EXPECT_TRUE(commands.offerSave());
    EXPECT_THAT(view.effects(), ElementsAre(OFFER_SAVE_CALL, pageCall("Archiv/a.pb")));
    EXPECT_EQ(readFile("Archiv/a.pb"), "typed");
    expectState("Archiv/a.pb", false, 1);
}

TEST_F(OfferSave, YesWithoutSavingStopsTheCaller) {
    openFile("Archiv/a.pb", "old");
    type("typed");
    setMode("Archiv/a.pb", 0444);
    view.expectQuestion(SAVE_QUESTION, true);
    // The user wanted the text saved and it was not, so the result is false and the caller must
    // not replace the text.
    EXPECT_FALSE(commands.offerSave());

    // Leaves the read-only file behind, so that the next text belongs to no file and its save
    // depends on the dialog, which is cancelled.
    commands.resetView();
    type("typed into the empty editor");
    view.expectQuestion(SAVE_QUESTION, true);
    view.answerSaveDialog("");
    EXPECT_FALSE(commands.offerSave());
    EXPECT_EQ(view.editor, "typed into the empty editor");
}

// Each command that asks first does nothing more when the text it was told to save was not.
TEST_F(OfferSave, CommandsStopWhenTheTextWasNotSaved) {
    const struct {
        const char* command;
        void (OpenFileCommands::*run)();
        // What the command still does after the failed save, beyond the question and the notice.
        std::vector<std::string> after = {};
    } cases[] = {
        {"New", &OpenFileCommands::newFile},
        {"Load", &OpenFileCommands::importFile},
        // The clicked row gives its selection back to the open file's.
        {"list click", &OpenFileCommands::onListClick, {"markSelected(1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        openFile("Archiv/a.pb", "old");
        writeFile("Archiv/b.pb", "b");
        view.showArchiveInList();
        // The rows are "..", "a.pb" and "b.pb". The click has moved the selection to row 2, and
        // markSelected(1) puts it back on the open a.pb.
        view.selected = 2; // b.pb
        view.forgetCalls();
        type("typed");
        setMode("Archiv/a.pb", 0444);
        view.expectQuestion(SAVE_QUESTION, true);
        (commands.*c.run)();
        std::vector<std::string> effects = {OFFER_SAVE_CALL, saveFailedCall("Archiv/a.pb", EACCES)};
        effects.insert(effects.end(), c.after.begin(), c.after.end());
        EXPECT_THAT(view.effects(), ElementsAreArray(effects));
        EXPECT_EQ(view.editor, "typed");
        expectState("Archiv/a.pb", true, 0);
        // Writable again, since the next round writes the file anew.
        setMode("Archiv/a.pb", 0644);
    }
}

TEST_F(NewCommand, AddsPbUnlessTheNameEndsInPbOrPbi) {
    fs::create_directory("Archiv/a.b");
    const struct {
        const char* picked;
        const char* created;
    } cases[] = {
        {"Archiv/neu", "Archiv/neu.pb"},
        {"Archiv/neu.pb", "Archiv/neu.pb"},
        {"Archiv/neu.pbi", "Archiv/neu.pbi"},
        {"Archiv/neu.txt", "Archiv/neu.txt.pb"},
        {"Archiv/neu.PB", "Archiv/neu.PB.pb"}, // the comparison is exact
        {"Archiv/neu.Pbi", "Archiv/neu.Pbi.pb"},
        {"Archiv/neu.", "Archiv/neu..pb"},
        {"Archiv/neu.pb.txt", "Archiv/neu.pb.txt.pb"},
        {"Archiv/a.b/neu", "Archiv/a.b/neu.pb"}, // a dot in a folder name does not count
        {"Archiv/.pb", "Archiv/.pb"},
    };
    for (const auto& c : cases) {
        view.answerSaveDialog(c.picked);
        commands.newFile();
        EXPECT_EQ(commands.state().currentFile, c.created) << c.picked;
        EXPECT_EQ(readFile(c.created), "") << c.picked;
        // The first two cases both create "Archiv/neu.pb". Without the removal the second would
        // meet an existing file and ask a question for which no answer is prepared.
        fs::remove(c.created);
    }
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.b"));
    EXPECT_THAT(namesIn("Archiv/a.b"), IsEmpty());
}

TEST_F(NewCommand, CreatesAnEmptyFileAndOpensIt) {
    openFile("Archiv/a.pb", "a");
    view.folder = "Archiv/sub/";
    fs::create_directory("Archiv/sub");
    view.answerSaveDialog("Archiv/sub/neu");
    commands.newFile();
    // The dialog starts in the folder that the list shows. An empty file gets an empty page
    // through showHtml() instead of a call for a source page, so openCalls() does not fit here.
    EXPECT_THAT(view.effects(), ElementsAre(saveDialogCall("Archiv/sub/"), "setEditorText(\"\")",
                                            "setNameField(\"neu.pb\")", "showHtml(\"\")"));
    EXPECT_EQ(readFile("Archiv/sub/neu.pb"), "");
    expectState("Archiv/sub/neu.pb", false, 1);
}

TEST_F(NewCommand, CancelChangesNothing) {
    openFile("Archiv/a.pb", "a");
    view.answerSaveDialog("");
    commands.newFile();
    // The dialog is the only effect: the open file stays open, and no countdown starts.
    EXPECT_THAT(view.effects(), ElementsAre(saveDialogCall("Archiv/")));
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
    expectState("Archiv/a.pb", false, 0);
}

TEST_F(NewCommand, ExistingNameAsksFirst) {
    openFile("Archiv/a.pb", "a");
    writeFile("Archiv/b.pb", "b");
    view.answerSaveDialog("Archiv/b");
    view.expectQuestion(EXISTS_QUESTION, false);
    commands.newFile();
    // No ends the command after the question; neither the existing file nor the open one changes.
    EXPECT_THAT(view.effects(), ElementsAre(saveDialogCall("Archiv/"), askCall(EXISTS_QUESTION)));
    EXPECT_EQ(readFile("Archiv/b.pb"), "b");
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb", "b.pb"));
    expectState("Archiv/a.pb", false, 0);

    view.forgetCalls();
    view.answerSaveDialog("Archiv/b.pb");
    view.expectQuestion(EXISTS_QUESTION, true);
    commands.newFile();
    // Yes empties the existing file, and its content goes into the backup before that.
    EXPECT_EQ(readFile("Archiv/b.pb"), "");
    EXPECT_EQ(readFile("Archiv/b.pb.backup"), "b");
    EXPECT_THAT(view.effects(),
                ElementsAre(saveDialogCall("Archiv/"), askCall(EXISTS_QUESTION),
                            "setEditorText(\"\")", "setNameField(\"b.pb\")", "showHtml(\"\")"));
    expectState("Archiv/b.pb", false, 1);
}

TEST_F(NewCommand, OffersToSaveFirst) {
    openFile("Archiv/a.pb", "a");
    type("typed");
    view.expectQuestion(SAVE_QUESTION, false);
    view.answerSaveDialog("Archiv/neu");
    commands.newFile();
    // The question about the old text comes before the dialog for the new name. After a No the
    // typed text is dropped when the new file opens, and a.pb keeps what it had on disk.
    EXPECT_THAT(view.effects(),
                ElementsAre(OFFER_SAVE_CALL, saveDialogCall("Archiv/"), "setEditorText(\"\")",
                            "setNameField(\"neu.pb\")", "showHtml(\"\")"));
    EXPECT_EQ(readFile("Archiv/a.pb"), "a");
    expectState("Archiv/neu.pb", false, 1);
}

TEST_F(NewCommand, TextTypedWithoutFileIsSavedBeforeTheNewFile) {
    type("typed");
    view.expectQuestion(SAVE_QUESTION, true);
    // The answers are used in order: the first name goes to the typed text, which has no file yet,
    // the second to the new file.
    view.answerSaveDialog("Archiv/first");
    view.answerSaveDialog("Archiv/second");
    commands.newFile();
    EXPECT_EQ(readFile("Archiv/first.pb"), "typed");
    EXPECT_EQ(readFile("Archiv/second.pb"), "");
    expectState("Archiv/second.pb", false, 1);
}

TEST_F(LoadCommand, CopiesTheFileIntoTheListFolderAndOpensIt) {
    writeFile("Outside/x.pb", "If x\nEndIf");
    // An absolute path, so the name in the archive must come from its last part alone.
    const std::string source = (fs::current_path() / "Outside/x.pb").string();
    for (const std::string folder : {"Archiv/", "Archiv/sub/"}) {
        fs::create_directories(folder);
        view.folder = folder;
        view.forgetCalls();
        view.answerOpenDialog(source);
        commands.importFile();
        // The copy keeps the bytes of its source, with LF as the line end; CR LF appears only in
        // the editor's form.
        EXPECT_EQ(readFile(folder + "x.pb"), "If x\nEndIf");
        EXPECT_THAT(view.effects(),
                    ElementsAreArray(concat(std::vector{LOAD_DIALOG},
                                            openCalls("If x\r\nEndIf", folder + "x.pb"))));
        expectState(folder + "x.pb", false, 1);
    }
}

TEST_F(LoadCommand, ExistingNameAsksWhetherToReplace) {
    writeFile("Outside/x.pb", "outside");
    // No comes first, while there is no backup yet: "<missing>" is what readFile() gives for a
    // file that does not exist. The Yes of the second round then makes the backup.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        writeFile("Archiv/x.pb", "archive");
        view.forgetCalls();
        view.answerOpenDialog("Outside/x.pb");
        view.expectQuestion(EXISTS_QUESTION, replace);
        commands.importFile();
        // No does not end the command, it only skips the copy: the archive's own file of that name
        // is opened, and the countdown starts as after a copy.
        const std::string now = replace ? "outside" : "archive";
        EXPECT_EQ(readFile("Archiv/x.pb"), now);
        EXPECT_EQ(readFile("Archiv/x.pb.backup"), replace ? "archive" : "<missing>");
        EXPECT_THAT(view.effects(),
                    ElementsAreArray(concat(std::vector{LOAD_DIALOG, askCall(EXISTS_QUESTION)},
                                            openCalls(now, "Archiv/x.pb"))));
        expectState("Archiv/x.pb", false, 1);
    }
}

TEST_F(LoadCommand, FileFromTheListFolderItselfStaysWhole) {
    writeFile("Archiv/x.pb", "content");
    view.answerOpenDialog((fs::current_path() / "Archiv/x.pb").string());
    view.expectQuestion(EXISTS_QUESTION, true);
    // Source and target are the same file here. A copy that emptied its target before reading the
    // source would lose the content; instead the file stays whole and its backup holds the same
    // bytes.
    commands.importFile();
    EXPECT_EQ(readFile("Archiv/x.pb"), "content");
    EXPECT_EQ(readFile("Archiv/x.pb.backup"), "content");
    expectState("Archiv/x.pb", false, 1);
}

TEST_F(LoadCommand, StopsWithoutSourceOrFolder) {
    writeFile("Outside/x.pb", "outside");
    openFile("Archiv/a.pb", "a");
    view.answerOpenDialog("");
    commands.importFile();
    EXPECT_THAT(view.effects(), ElementsAre(LOAD_DIALOG));

    // With no folder shown there is no place for a copy. The dialog still appears, hence its
    // second entry, but nothing is copied and the open file stays.
    view.folder = ""; // the drive overview
    view.answerOpenDialog("Outside/x.pb");
    commands.importFile();
    EXPECT_THAT(view.effects(), ElementsAre(LOAD_DIALOG, LOAD_DIALOG));
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
    expectState("Archiv/a.pb", false, 0);
}

// A copy that fails is told and opens nothing; the open file stays open.
TEST_F(LoadCommand, FailedCopyTellsTheUser) {
    fs::create_directories("Outside/folder.pb");
    ASSERT_EQ(::mkfifo("Outside/pipe.pb", 0666), 0);
    // 100 bytes, well over the limit of 16 that the full-disk case sets.
    writeFile("Outside/big.pb", std::string(100, 'b'));
    const struct {
        const char* source;
        bool fullDisk;
        std::string reason;
    } cases[] = {
        {"Outside/vanished.pb", false, StorageResult::fromErrno(ENOENT).reason},
        {"Outside/folder.pb", false, StorageResult::fromErrno(EISDIR).reason},
        {"Outside/pipe.pb", false, "Not a regular file"},
        {"Outside/big.pb", true, StorageResult::fromErrno(EFBIG).reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        openFile("Archiv/a.pb", "a");
        view.answerOpenDialog(c.source);
        {
            // Optional, since a single case needs the limit. It starts after the open file was
            // written and ends with the block, so it affects the import alone.
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace(16);
            commands.importFile();
        }
        EXPECT_THAT(
            view.effects(),
            ElementsAre(LOAD_DIALOG, noticeCall("Fehler: Datei konnte nicht geladen werden!",
                                                c.source, c.reason)));
        // The copy that broke off leaves no partial file under the new name.
        EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
        expectState("Archiv/a.pb", false, 0);
    }
}

class DeleteWithList : public DeleteCommand {
  protected:
    void SetUp() override {
        DeleteCommand::SetUp();
        writeFile("Archiv/a.pb", "a");
        writeFile("Archiv/b.pb", "b");
        fs::create_directory("Archiv/sub");
        view.showArchiveInList(); // "..", "sub", "a.pb", "b.pb"
    }
};

TEST_F(DeleteWithList, NeedsASelectedFileAndYes) {
    openFile("Archiv/a.pb", "a");
    const struct {
        // Row 2 is the first that holds a file; no row, the parent entry and a folder do not even
        // lead to the question.
        int selected;
        std::vector<std::string> effects;
    } cases[] = {
        {-1, {}},
        {0, {}}, // the parent entry
        {1, {}}, // a folder
        {2, {cautiousAskCall(deleteQuestion("Archiv/a.pb"))}},
    };
    for (const auto& c : cases) {
        view.selected = c.selected;
        view.forgetCalls();
        if (!c.effects.empty())
            view.expectQuestion(deleteQuestion("Archiv/a.pb"), false);
        commands.deleteCurrentFile();
        EXPECT_THAT(view.effects(), ElementsAreArray(c.effects)) << c.selected;
    }
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb", "b.pb", "sub"));
    expectState("Archiv/a.pb", false, 0);
}

// The selection only enables the command.
TEST_F(DeleteWithList, DeletesTheOpenFileNotTheSelectedOne) {
    openFile("Archiv/a.pb", "a");
    // Deleting asks its own question but does not offer to save first: the unsaved text goes with
    // its file.
    type("unsaved");
    view.selected = 3;                                        // b.pb
    view.expectQuestion(deleteQuestion("Archiv/a.pb"), true); // the question names it
    commands.deleteCurrentFile();
    EXPECT_THAT(view.effects(),
                ElementsAre(cautiousAskCall(deleteQuestion("Archiv/a.pb")), "setEditorText(\"\")",
                            "setNameField(\"\")", "showHtml(\"\")"));
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("b.pb", "sub"));
    expectState("", false, 0);
}

// Nothing to name and nothing to delete: text typed into the empty editor stays too.
TEST_F(DeleteWithList, WithoutOpenFileDoesNothing) {
    type("typed");
    view.selected = 2;
    view.forgetCalls();
    commands.deleteCurrentFile();
    EXPECT_THAT(view.effects(), IsEmpty());
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb", "b.pb", "sub"));
    EXPECT_EQ(view.editor, "typed");
}

// A delete that fails says so and keeps the editor, the open file and its changes: a read-only
// file (which even root leaves alone), and a file in a folder the user may not change.
TEST_F(DeleteWithList, FailedDeleteKeepsEverything) {
    // The same check serves two obstacles: first a normal user who may not change the folder, then
    // the write-protected file. Both must give EACCES in the notice and leave the file, the
    // editor's text, the name field and the modified flag.
    const auto deleteAndCheck = [this] {
        view.selected = 2;
        view.expectQuestion(deleteQuestion("Archiv/a.pb"), true);
        commands.deleteCurrentFile();
        EXPECT_THAT(
            view.effects(),
            ElementsAre(cautiousAskCall(deleteQuestion("Archiv/a.pb")),
                        noticeCall("Fehler: Datei konnte nicht gelöscht werden!", "Archiv/a.pb",
                                   StorageResult::fromErrno(EACCES).reason)));
        EXPECT_EQ(readFile("Archiv/a.pb"), "a");
        EXPECT_EQ(view.editor, "unsaved");
        EXPECT_EQ(view.name, "a.pb");
        expectState("Archiv/a.pb", true, 0);
    };
    // Opened and changed before the user is switched, so that the delete is the first step to meet
    // the missing rights.
    openFile("Archiv/a.pb", "a");
    type("unsaved");
    expectAsNormalUser(deleteAndCheck);
    setMode("Archiv/a.pb", 0444);
    deleteAndCheck();
}

class ListWithFiles : public ListEvents {
  protected:
    void SetUp() override {
        ListEvents::SetUp();
        writeFile("Archiv/a.pb", "a\n");
        writeFile("Archiv/sub/b.pbi", "b\n");
        view.showArchiveInList(); // "..", "sub", "a.pb"
        view.forgetCalls();
    }
};

TEST_F(ListWithFiles, ClickOpensTheSelectedFile) {
    view.selected = 2;
    commands.onListClick();
    EXPECT_THAT(view.effects(), ElementsAreArray(openCalls("a", "Archiv/a.pb")));
    // The countdown stays at 0, as the clicked row is selected already and needs no delayed
    // selection.
    expectState("Archiv/a.pb", false, 0);

    // The path is built from the list's folder and the row's name: "Archiv/sub/" and "b.pbi" give
    // "Archiv/sub/b.pbi".
    view.folder = "Archiv/sub/";
    view.rows = {{"..", false}, {"b.pbi", true}};
    view.selected = 1;
    commands.onListClick();
    expectState("Archiv/sub/b.pbi", false, 0);
    EXPECT_EQ(view.name, "b.pbi");
}

TEST_F(ListWithFiles, ClickOnOtherRowsOpensNothing) {
    // No row, the parent entry and the folder "sub".
    for (const int row : {-1, 0, 1}) {
        view.selected = row;
        commands.onListClick();
        EXPECT_THAT(view.effects(), IsEmpty()) << row;
    }
    expectState("", false, 0);
}

TEST_F(ListWithFiles, ClickInDriveOverviewBringsTheArchiveBack) {
    view.folder = "";
    view.rows = {{"/", false}};
    // The row is not opened as a folder; a click in the overview just leads back to the archive.
    view.selected = 0;
    commands.onListClick();
    EXPECT_THAT(view.effects(), ElementsAre("showArchiveInList()"));
    EXPECT_EQ(view.folder, "Archiv/");
}

TEST_F(ListWithFiles, ClickWithChangesAsksFirst) {
    openFile("Archiv/a.pb", "a\n");
    type("typed");
    view.selected = -1; // empty space
    view.expectQuestion(SAVE_QUESTION, false);
    // The question comes before the look at the selected row, so even a click on empty space asks.
    // After a No there is nothing to open, and the typed text stays.
    commands.onListClick();
    EXPECT_THAT(view.effects(), ElementsAre(OFFER_SAVE_CALL));
    EXPECT_EQ(view.editor, "typed");

    view.forgetCalls();
    view.selected = 2; // the open file itself: opened again from disk
    view.expectQuestion(SAVE_QUESTION, false);
    // After a No the same file is read again from disk, which drops the typed text and clears the
    // modified flag.
    commands.onListClick();
    EXPECT_THAT(view.effects(), ElementsAreArray(concat(std::vector{OFFER_SAVE_CALL},
                                                        openCalls("a", "Archiv/a.pb"))));
    expectState("Archiv/a.pb", false, 0);

    type("saved first");
    view.expectQuestion(SAVE_QUESTION, true);
    commands.onListClick();
    EXPECT_EQ(readFile("Archiv/a.pb"), "saved first");
    EXPECT_EQ(view.editor, "saved first");
    // The 1 comes from the save; opening the file after it does not stop the countdown. After the
    // two answers of No above it was still 0.
    expectState("Archiv/a.pb", false, 1);
}

TEST_F(ListWithFiles, SearchResultOpensLikeAClickOnItsFile) {
    EXPECT_TRUE(commands.openSearchResult("Archiv/sub/b.pbi"));
    EXPECT_THAT(view.effects(), ElementsAreArray(openCalls("b", "Archiv/sub/b.pbi")));
    expectState("Archiv/sub/b.pbi", false, 0);

    type("typed");
    // Forgets the calls of the first result, so that the list below starts with the question.
    view.forgetCalls();
    view.expectQuestion(SAVE_QUESTION, false);
    EXPECT_TRUE(commands.openSearchResult("Archiv/a.pb"));
    EXPECT_THAT(view.effects(), ElementsAreArray(concat(std::vector{OFFER_SAVE_CALL},
                                                        openCalls("a", "Archiv/a.pb"))));

    // A file gone since the search: the view is reset, as for any file that is not there.
    fs::remove("Archiv/a.pb");
    EXPECT_FALSE(commands.openSearchResult("Archiv/a.pb"));
    expectState("", false, 0);
}

TEST_F(ListWithFiles, ChangeLeavesOnlyTheDriveOverview) {
    const struct {
        const char* folder;
        std::vector<std::string> effects;
    } cases[] = {
        {"", {"showArchiveInList()"}},
        {"Archiv/", {}},
        {"Archiv/sub/", {}},
    };
    for (const auto& c : cases) {
        view.folder = c.folder;
        view.forgetCalls();
        // Inside the archive a change of the list has no effect; the empty folder of the drive
        // overview alone brings the archive back.
        commands.onListChange();
        EXPECT_THAT(view.effects(), ElementsAreArray(c.effects)) << c.folder;
    }
    expectState("", false, 0);
}

TEST_F(EditorCommands, ChangesMarkTheTextModified) {
    openFile("Archiv/a.pb", "a");
    // The event is sent without any change of the text, and the flag is set all the same: the text
    // is not compared with the file.
    commands.onEditorChanged();
    expectState("Archiv/a.pb", true, 0);
}

TEST_F(EditorCommands, ShortcutsActOnlyWithFocus) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        openFile("Archiv/a.pb", "abcdef");
        view.editorFocused = focused;
        // Start 1 and length 2 select "bc" in "abcdef", so the cut leaves "adef". Selecting
        // everything then gives the length 4; without focus the length stays 2.
        view.selectionStart = 1;
        view.selectionLength = 2;
        commands.cutInEditor();
        EXPECT_EQ(view.editor, focused ? "adef" : "abcdef");
        EXPECT_EQ(commands.state().modified, focused);
        commands.selectAllInEditor();
        EXPECT_EQ(view.selectionLength, focused ? 4u : 2u);
        const std::vector<std::string> effects = {"cutEditorSelection()", "selectAllEditorText()"};
        EXPECT_THAT(view.effects(),
                    ElementsAreArray(focused ? effects : std::vector<std::string>{}));
    }
}

TEST_F(EditorCommands, CutWithoutSelectionStillCountsAsChange) {
    openFile("Archiv/a.pb", "abc");
    view.editorFocused = true;
    // Nothing is selected, so the text stays "abc", but the cut marks it as modified without
    // looking at its result.
    commands.cutInEditor();
    EXPECT_EQ(view.editor, "abc");
    expectState("Archiv/a.pb", true, 0);
}

TEST_F(DelayedSelection, SavedFileIsSelectedAtTheTenthIteration) {
    // Sorts before a.pb and moves it to row 2, so that a selection that always took the first file
    // would fail.
    writeFile("Archiv/0.pb", "");
    openFile("Archiv/a.pb", "a");
    type("typed");
    ASSERT_TRUE(commands.saveCurrentFile());
    view.showArchiveInList(); // the list notices the change and re-reads
    view.forgetCalls();

    // The save set the countdown to 1, and nine ticks bring it to 10 without a call. The tenth
    // marks the row and sets it back to 0, after which further ticks do nothing.
    tick(9);
    EXPECT_THAT(view.effects(), IsEmpty());
    EXPECT_EQ(commands.state().selectCountdown, 10);
    tick(1);
    EXPECT_THAT(view.effects(), ElementsAre("markSelected(2)")); // "..", "0.pb", "a.pb"
    EXPECT_EQ(commands.state().selectCountdown, 0);
    tick(20);
    EXPECT_THAT(view.effects(), ElementsAre("markSelected(2)"));
}

TEST_F(DelayedSelection, IdleCountdownStaysIdle) {
    openFile("Archiv/a.pb", "a");
    tick(20);
    // An idle tick does not even ask the list for its rows.
    EXPECT_THAT(view.calls(), IsEmpty());
    EXPECT_EQ(commands.state().selectCountdown, 0);
}

TEST_F(DelayedSelection, SelectsTheFirstExactMatch) {
    // Two names differ only in their letter case and one name appears twice. The comparison is
    // exact, and the first row that fits wins, even though it is no file.
    view.rows = {{"..", false}, {"a.pb", false}, {"A.pb", true}, {"a.pb", true}};
    const struct {
        const char* name;
        std::vector<std::string> effects;
    } cases[] = {
        {"a.pb", {"markSelected(1)"}}, // rows of any kind count
        {"A.pb", {"markSelected(2)"}},
        {"b.pb", {}},
    };
    for (const auto& c : cases) {
        view.forgetCalls();
        commands.selectOpenFileInList(c.name);
        EXPECT_THAT(view.effects(), ElementsAreArray(c.effects)) << c.name;
    }
    // Without a match every row is asked, and the count itself too.
    EXPECT_THAT(view.calls(), ElementsAre("itemCount()", "itemName(0)", "itemName(1)",
                                          "itemName(2)", "itemName(3)", "itemName(4)"));
}

const std::string BACKUP_COPY_FAILED = "Fehler: Sicherungskopie konnte nicht angelegt werden!";

// The copy fails for a folder in the way, which the notices name as the reason.
const std::string FOLDER_IN_THE_WAY = StorageResult::fromErrno(EISDIR).reason;

std::string backupQuestion(const std::string& path) {
    // The path is that of the copy, not of the saved file, since the copy is what failed; the
    // system's reason stands between it and the question.
    return BACKUP_COPY_FAILED + "\r\n" + path + ".backup\r\n" + FOLDER_IN_THE_WAY +
           "\r\nTrotzdem speichern ?";
}

const std::string CHANGED_OUTSIDE_QUESTION =
    "Die Datei wurde außerhalb von Quelltruhe geändert.\r\nTrotzdem speichern ?";

class BackupCopy : public CommandsTest {
  protected:
    // "version 2" typed over "version 1" in b.pb, whose ".backup" copy cannot be made.
    void openWithBackupInTheWay() {
        // Each round starts again from nothing, as a Yes in the round before has replaced the
        // content of b.pb.
        fs::remove_all("Archiv");
        fs::create_directories("Archiv/b.pb.backup"); // a folder in the way
        openFile("Archiv/b.pb", "version 1");
        type("version 2");
    }
};

// When the ".backup" copy cannot be made, Save asks first; No keeps everything as it was.
TEST_F(BackupCopy, SaveAsksWhenTheCopyFails) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        openWithBackupInTheWay();
        view.expectQuestion(backupQuestion("Archiv/b.pb"), yes);
        EXPECT_EQ(commands.saveCurrentFile(), yes);
        // With Yes the save goes on without a copy and refreshes the page. With No it ends after
        // the question, the text stays modified, and no countdown starts.
        EXPECT_THAT(view.effects(), ElementsAreArray(concat(
                                        std::vector{cautiousAskCall(backupQuestion("Archiv/b.pb"))},
                                        yes ? std::vector<std::string>{pageCall("Archiv/b.pb")}
                                            : std::vector<std::string>{})));
        EXPECT_EQ(readFile("Archiv/b.pb"), yes ? "version 2" : "version 1");
        EXPECT_EQ(view.editor, "version 2");
        expectState("Archiv/b.pb", !yes, yes ? 1 : 0);
    }
}

// Another program's change while that question is open, when no copy keeps it, is asked about
// before the file is replaced.
TEST_F(BackupCopy, SaveAsksAgainWhenTheFileChangesWhileItAsks) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        openWithBackupInTheWay();
        // The third argument runs while the question is open and takes the part of the other
        // program. Its content is in no backup, so the Yes to this question cannot cover it, and a
        // second question decides: Yes writes "version 2" over it, No leaves it.
        view.expectQuestion(backupQuestion("Archiv/b.pb"), true,
                            [] { writeFile("Archiv/b.pb", "another program's"); });
        view.expectQuestion(CHANGED_OUTSIDE_QUESTION, yes);
        EXPECT_EQ(commands.saveCurrentFile(), yes);
        EXPECT_EQ(readFile("Archiv/b.pb"), yes ? "version 2" : "another program's");
        expectState("Archiv/b.pb", !yes, yes ? 1 : 0);
    }
}

// New and Load over an existing file stop with a notice before anything is replaced.
TEST_F(BackupCopy, NewAndLoadStopWhenTheCopyFails) {
    writeFile("Outside/b.pb", "outside");
    const struct {
        const char* command;
        // Prepares the answer for the one dialog that the command opens.
        void (*script)(ScriptedView&);
        void (OpenFileCommands::*run)();
        std::string dialog;
    } cases[] = {
        {"New", [](ScriptedView& v) { v.answerSaveDialog("Archiv/b.pb"); },
         &OpenFileCommands::newFile, saveDialogCall("Archiv/")},
        {"Load", [](ScriptedView& v) { v.answerOpenDialog("Outside/b.pb"); },
         &OpenFileCommands::importFile, LOAD_DIALOG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        fs::remove_all("Archiv");
        fs::create_directories("Archiv/b.pb.backup");
        // Another file is open, so that the test can tell whether the stopped command left it
        // alone.
        openFile("Archiv/a.pb", "a");
        writeFile("Archiv/b.pb", "version 1");
        c.script(view);
        view.expectQuestion(EXISTS_QUESTION, true);
        (commands.*c.run)();
        // Unlike Save, these two commands offer no way to go on without the copy: the Yes to the
        // existing name is followed by a notice instead of a second question.
        EXPECT_THAT(view.effects(), ElementsAre(c.dialog, askCall(EXISTS_QUESTION),
                                                noticeCall(BACKUP_COPY_FAILED, "Archiv/b.pb.backup",
                                                           FOLDER_IN_THE_WAY)));
        EXPECT_EQ(readFile("Archiv/b.pb"), "version 1");
        expectState("Archiv/a.pb", false, 0);
    }
}

// Saving a typed text under an existing name, or loading a file of that name, that fails on the
// way (the disk fills up, the source is gone) replaces nothing: the ".backup" of the version
// before stays as well.
TEST_F(BackupCopy, FailedReplacementKeepsTheOlderCopy) {
    // Over the limit of 16 bytes, while "version 1" and "version 0" with 9 bytes each would fit. A
    // failure thus comes from the new content and not from the backup copy.
    const std::string large(100, 'x');
    writeFile("Outside/b.pb", large);
    const struct {
        const char* command;
        void (*script)(ScriptedView&);
        std::function<void(OpenFileCommands&)> run;
        std::string effect;
    } cases[] = {
        {"Save", [](ScriptedView& v) { v.answerSaveDialog("Archiv/b.pb"); },
         [](OpenFileCommands& c) { EXPECT_FALSE(c.saveCurrentFile()); },
         saveFailedCall("Archiv/b.pb", EFBIG)},
        {"Load", [](ScriptedView& v) { v.answerOpenDialog("Outside/b.pb"); },
         [](OpenFileCommands& c) { c.importFile(); },
         noticeCall("Fehler: Datei konnte nicht geladen werden!", "Outside/b.pb",
                    StorageResult::fromErrno(EFBIG).reason)},
        {"Load of a vanished file", [](ScriptedView& v) { v.answerOpenDialog("Gone/b.pb"); },
         [](OpenFileCommands& c) { c.importFile(); },
         noticeCall("Fehler: Datei konnte nicht geladen werden!", "Gone/b.pb",
                    StorageResult::fromErrno(ENOENT).reason)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // With no file open, Save has to ask for a name and so meets the existing b.pb like Load
        // does.
        commands.resetView();
        writeFile("Archiv/b.pb", "version 1");
        writeFile("Archiv/b.pb.backup", "version 0");
        // The command is a char pointer; made into a string, it is compared by its letters and not
        // by its address.
        if (c.command == std::string("Save"))
            type(large);
        view.forgetCalls();
        c.script(view);
        view.expectQuestion(EXISTS_QUESTION, true);
        {
            const FileSizeLimit limit(16);
            c.run(commands);
        }
        // The first call is the dialog, which differs between the cases. The question about the
        // name comes even when the source has vanished, because the copy is tried after the
        // answer.
        EXPECT_THAT(view.effects(), ElementsAre(testing::_, askCall(EXISTS_QUESTION), c.effect));
        EXPECT_EQ(readFile("Archiv/b.pb"), "version 1");
        EXPECT_EQ(readFile("Archiv/b.pb.backup"), "version 0");
    }
}

class UnreadableFile : public CommandsTest {};

// A file that cannot be read completely is not opened, so a later Save cannot wipe it. Only a
// normal user is refused the read.
TEST_F(UnreadableFile, IsNotOpenedAndStaysWhole) {
    // Neither mode allows reading, but 0222 allows writing: a save after an incomplete read could
    // succeed there and destroy the content.
    for (const mode_t mode : {0000, 0222}) {
        SCOPED_TRACE(mode);
        writeFile("Archiv/locked.pb", "precious");
        setMode("Archiv/locked.pb", mode);
        openFile("Archiv/a.pb", "a");
        expectAsNormalUser([this] {
            EXPECT_FALSE(commands.openArchiveFile("Archiv/locked.pb"));
            EXPECT_THAT(view.effects(),
                        // The page asked for while the file is read is overruled by the reset.
                        ElementsAreArray(concat(
                            std::vector{pageCall("Archiv/locked.pb")}, RESET,
                            std::vector{noticeCall("Fehler: Datei konnte nicht gelesen werden!",
                                                   "Archiv/locked.pb")})));
            expectState("", false, 0);
            // The failed opening left no open file and an empty editor, so this save writes
            // nothing and counts as done. If the path had stayed open, it would have replaced the
            // locked file with an empty text.
            EXPECT_TRUE(commands.saveCurrentFile()); // nothing open: nothing written
        });
        setMode("Archiv/locked.pb", 0644);
        EXPECT_EQ(readFile("Archiv/locked.pb"), "precious");
    }
}

class CancelInOfferSave : public CommandsTest {};

// Cancel stops the command that asked and keeps the text; Quit and the close box learn it from
// offerSave.
TEST_F(CancelInOfferSave, StopsTheCommandAndKeepsTheText) {
    const struct {
        const char* command;
        // A std::function instead of a member pointer, because Backup needs a moment and Quit
        // checks the result of offerSave().
        std::function<void(OpenFileCommands&)> run;
        std::vector<std::string> after = {};
    } cases[] = {
        {"New", [](OpenFileCommands& c) { c.newFile(); }},
        {"Load", [](OpenFileCommands& c) { c.importFile(); }},
        // The clicked row gives its selection back to the open file's.
        {"list click", [](OpenFileCommands& c) { c.onListClick(); }, {"markSelected(1)"}},
        {"Backup",
         [](OpenFileCommands& c) {
             c.backUpArchive(Moment{2010, 8, 8, 7, 5, 0});
         }},
        {"Quit", [](OpenFileCommands& c) { EXPECT_FALSE(c.offerSave()); }},
    };
    writeFile("Archiv/b.pb", "b");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        openFile("Archiv/a.pb", "a");
        view.showArchiveInList();
        // The rows are "..", "a.pb" and "b.pb"; after Cancel the list click gives the selection
        // back to row 1, the open file.
        view.selected = 2; // b.pb
        view.forgetCalls();
        type("typed");
        view.expectQuestion(SAVE_QUESTION, ArchiveView::Answer::Cancel);
        c.run(commands);
        std::vector<std::string> effects = {OFFER_SAVE_CALL};
        effects.insert(effects.end(), c.after.begin(), c.after.end());
        EXPECT_THAT(view.effects(), ElementsAreArray(effects));
        EXPECT_EQ(view.editor, "typed");
        EXPECT_EQ(readFile("Archiv/a.pb"), "a");
        expectState("Archiv/a.pb", true, 0);
    }
    // The cancelled backup has left no folder either, neither finished nor unfinished.
    EXPECT_THAT(namesIn("."), ElementsAre("Archiv"));
}

const std::string ENCODING_QUESTION = "Der Text enthält Zeichen, die in dieser Datei nicht "
                                      "gespeichert werden können.\r\nAls UTF-8 speichern ?";

class Encoding : public CommandsTest {};

// A text that no longer fits its file's encoding is written as UTF-8 only when the user says so.
TEST_F(Encoding, SaveAsksBeforeChangingTheEncoding) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        openFile("Archiv/a.pb", "old");
        type("new");
        // The scripted view reports that the text has characters the file's encoding lacks; the
        // text itself plays no part.
        view.editorFits = false;
        view.expectQuestion(ENCODING_QUESTION, yes);
        EXPECT_EQ(commands.saveCurrentFile(), yes);
        const std::vector<std::string> asked = {askCall(ENCODING_QUESTION)};
        // The editor is converted before the file is written and its page shown. After a No the
        // question is the only effect, and the file keeps its old bytes.
        EXPECT_THAT(
            view.effects(),
            ElementsAreArray(yes ? concat(asked, std::vector<std::string>{"convertEditorToUtf8()",
                                                                          pageCall("Archiv/a.pb")})
                                 : asked));
        EXPECT_EQ(readFile("Archiv/a.pb"), yes ? "new" : "old");
        expectState("Archiv/a.pb", !yes, yes ? 1 : 0);
    }
    // Once converted the text fits, and the next save asks nothing.
    type("newer");
    EXPECT_TRUE(commands.saveCurrentFile());
}

// Zero bytes (a UTF-16 file holds one in every other byte) become line breaks in the editor, so
// Save asks before it writes, also when nothing was typed; the ".backup" keeps the bytes.
TEST_F(Encoding, SaveAsksBeforeItTurnsZeroBytesIntoLineBreaks) {
    const std::string QUESTION = "Die Datei enthält Null-Bytes (etwa als UTF-16-Text), die beim "
                                 "Speichern zu Zeilenumbrüchen werden.\r\nTrotzdem speichern ?";
    // The literal is split after the first two bytes because a hex escape takes all hex digits
    // that follow: "\xFED" would be read as one number. The length 6 is needed since the bytes
    // include zeros, at which a plain C string would end.
    const std::string utf16("\xFF\xFE"
                            "D\0b\0",
                            6);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // The No of the round before left the file open and the question unsettled; the reset
        // gives both rounds the same start.
        commands.resetView();
        openFile("Archiv/u.pb", utf16);
        view.expectQuestion(QUESTION, yes);
        EXPECT_EQ(commands.saveCurrentFile(), yes);
        EXPECT_EQ(view.effects().front(), cautiousAskCall(QUESTION));
        // The file equals its old bytes exactly when the answer was No; after a Yes the old bytes
        // are in the backup alone.
        EXPECT_EQ(readFile("Archiv/u.pb") == utf16, !yes);
        if (yes) {
            EXPECT_EQ(readFile("Archiv/u.pb.backup"), utf16);
        }
    }
    // Saved once, the file holds none, and the next save asks nothing.
    EXPECT_TRUE(commands.saveCurrentFile());
}

TEST_F(Encoding, TextWithoutFileIsAskedAboutFirst) {
    type("typed");
    view.editorFits = false;
    view.expectQuestion(ENCODING_QUESTION, false);
    // The encoding is settled before a name is asked for: after the No no dialog opens, and no
    // file is created.
    EXPECT_FALSE(commands.saveCurrentFile());
    EXPECT_THAT(namesIn("Archiv"), IsEmpty());
    expectState("", true, 0);
}

class BackupCommand : public CommandsTest {};

TEST_F(BackupCommand, FailedCopyIsTold) {
    const Moment moment{2010, 8, 8, 7, 5, 0};
    const std::string folder = "Backup (08-08-2010 07-05)";
    const std::string meanwhile = "runMeanwhile(\"Die Sicherung wird erstellt …\")";
    writeFile("Archiv/a.pb", "a");
    commands.backUpArchive(moment);
    // The copy runs inside this call of the view, and a backup that succeeds shows no further
    // message.
    EXPECT_THAT(view.effects(), ElementsAre(meanwhile));
    EXPECT_EQ(readFile(folder + "/a.pb"), "a");

    fs::remove_all(folder);
    // A file with the backup's name stands in the way of its folder.
    writeFile(folder, "in the way");
    commands.backUpArchive(moment);
    // The calls were not forgotten, so the first backup's entry is still in front. The failed one
    // adds its own and then the notice, whose path and reason come together from the storage
    // result.
    EXPECT_THAT(view.effects(),
                ElementsAre(meanwhile, meanwhile,
                            noticeCall("Fehler: Sicherung unvollständig!",
                                       folder + "/: " + std::generic_category().message(EEXIST))));
    EXPECT_EQ(readFile(folder), "in the way");
}

class LoadNames : public CommandsTest {};

// "\" and double quotes are ordinary characters of a Linux file name.
TEST_F(LoadNames, NameIsThePartAfterTheLastSlash) {
    writeFile("Archiv/Fenster.pb", "the archive's own");
    // If the backslash counted as a separator, the second name would become "Fenster.pb" and meet
    // the archive's own file. Only the slash separates folders here.
    for (const std::string name : {"x\"y.pb", "sub\\Fenster.pb"}) {
        SCOPED_TRACE(name);
        writeFile("Outside/" + name, "loaded");
        view.answerOpenDialog("Outside/" + name);
        commands.importFile();
        EXPECT_EQ(readFile("Archiv/" + name), "loaded");
        EXPECT_EQ(view.name, name);
        expectState("Archiv/" + name, false, 1);
    }
    EXPECT_EQ(readFile("Archiv/Fenster.pb"), "the archive's own");
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("Fenster.pb", "sub\\Fenster.pb", "x\"y.pb"));
}

class OutsideChange : public CommandsTest {
  protected:
    // Another program's two ways of writing a file: in place, and a new file renamed over it.
    static void writeInPlace(const std::string& path, const std::string& bytes) {
        writeFile(path, bytes);
    }
    static void replaceByRename(const std::string& path, const std::string& bytes) {
        writeFile(path + ".new", bytes);
        fs::rename(path + ".new", path);
    }
    using Writer = void (*)(const std::string&, const std::string&);
    // The tests run through both ways: a write in place changes the bytes of the same file, while
    // a rename puts a different file under the path. Both must be noticed.
    static constexpr Writer WRITERS[] = {&OutsideChange::writeInPlace,
                                         &OutsideChange::replaceByRename};
};

// Without unsaved changes the other program's version is shown.
TEST_F(OutsideChange, ShowsTheNewContent) {
    for (const Writer write : WRITERS) {
        openFile("Archiv/a.pb", "old");
        // Opening a file also has the view watch its path. The test sends the event itself through
        // onOpenFileChanged(), after the change is complete.
        EXPECT_EQ(view.watched, "Archiv/a.pb");
        write("Archiv/a.pb", "other\n");
        commands.onOpenFileChanged();
        EXPECT_THAT(view.effects(), ElementsAreArray(openCalls("other", "Archiv/a.pb")));
        expectState("Archiv/a.pb", false, 0);
    }
}

// The program's own writes are no change from outside, nor is a file that vanished.
TEST_F(OutsideChange, OwnWritesAndVanishedFilesChangeNothing) {
    openFile("Archiv/a.pb", "old");
    type("mine");
    ASSERT_TRUE(commands.saveCurrentFile());
    view.forgetCalls();
    // The event that follows the program's own save must not reload the text or make the next save
    // ask.
    commands.onOpenFileChanged();
    type("mine again");
    EXPECT_TRUE(commands.saveCurrentFile()); // no question
    EXPECT_EQ(readFile("Archiv/a.pb"), "mine again");

    fs::remove("Archiv/a.pb");
    // A file that is gone is not treated as changed: the editor keeps its text, and the save below
    // creates the file again without a question.
    commands.onOpenFileChanged();
    type("kept");
    commands.onOpenFileChanged();
    EXPECT_TRUE(commands.saveCurrentFile());
    // One page call for each of the two saves after forgetCalls(); the three events in between
    // added nothing.
    EXPECT_THAT(view.effects(), ElementsAre(pageCall("Archiv/a.pb"), pageCall("Archiv/a.pb")));
    EXPECT_EQ(readFile("Archiv/a.pb"), "kept");
}

// With unsaved changes the text stays, and Save asks before it writes over the other version,
// which the ".backup" then keeps.
TEST_F(OutsideChange, SaveAsksBeforeOverwritingIt) {
    for (const Writer write : WRITERS) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            // After a No the text is still unsaved; the reset drops it, so that the next round
            // begins without changes.
            commands.resetView();
            openFile("Archiv/a.pb", "old");
            type("mine");
            write("Archiv/a.pb", "other");
            // With unsaved text the event shows and asks nothing; the question waits for the save.
            commands.onOpenFileChanged();
            EXPECT_THAT(view.effects(), IsEmpty());
            view.expectQuestion(CHANGED_OUTSIDE_QUESTION, yes);
            EXPECT_EQ(commands.saveCurrentFile(), yes);
            EXPECT_EQ(view.effects().front(), cautiousAskCall(CHANGED_OUTSIDE_QUESTION));
            EXPECT_EQ(readFile("Archiv/a.pb"), yes ? "mine" : "other");
            if (yes) {
                // The backup holds what was on disk just before the save, the other program's
                // version and not the "old" that was opened.
                EXPECT_EQ(readFile("Archiv/a.pb.backup"), "other");
            }
            EXPECT_EQ(view.editor, "mine");
            expectState("Archiv/a.pb", !yes, yes ? 1 : 0);
        }
    }
}

// Another program's change while Save's other questions are open is asked about before the file
// is replaced; a change the user has said yes to is not asked about twice.
TEST_F(OutsideChange, SaveAsksAgainWhenTheFileChangesWhileItAsks) {
    struct Case {
        const char* name;
        // The first flag changes the file before Save is called, the second while its encoding
        // question is open.
        bool changedBefore;
        bool changedWhileAsking;
    };
    const Case CASES[] = {{"while asking", false, true},
                          {"before, and yes said to it", true, false},
                          {"before, and again while asking", true, true}};
    for (const Case& c : CASES) {
        // Without a change during the questions the last question is not asked, so there is no No
        // to test.
        for (const bool yes : c.changedWhileAsking ? std::vector{false, true} : std::vector{true}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? ", yes" : ", no"));
            commands.resetView();
            openFile("Archiv/a.pb", "old");
            type("mine");
            // Forces the encoding question, during which the other program can write.
            view.editorFits = false;
            if (c.changedBefore) {
                writeFile("Archiv/a.pb", "other");
                view.expectQuestion(CHANGED_OUTSIDE_QUESTION, true);
            }
            // Differs from the first change, so that the final content and the backup show which
            // of the two was there last.
            const std::string other = c.changedWhileAsking ? "another again" : "other";
            // The lambda runs inside saveCurrentFile(), while the variables it refers to are still
            // alive.
            view.expectQuestion(ENCODING_QUESTION, true, [&] {
                if (c.changedWhileAsking)
                    writeFile("Archiv/a.pb", other);
            });
            // The questions come in the order in which they are prepared: the change before the
            // save, the encoding, and then the change made meanwhile. The earlier Yes covers the
            // version seen then and not a later one.
            if (c.changedWhileAsking)
                view.expectQuestion(CHANGED_OUTSIDE_QUESTION, yes);
            EXPECT_EQ(commands.saveCurrentFile(), yes);
            EXPECT_EQ(readFile("Archiv/a.pb"), yes ? "mine" : other);
            if (yes) {
                EXPECT_EQ(readFile("Archiv/a.pb.backup"), other);
            }
            EXPECT_EQ(view.editor, "mine");
            expectState("Archiv/a.pb", !yes, yes ? 1 : 0);
        }
    }
}

} // namespace
} // namespace quelltruhe
