/*
 * Runs the commands that rename, create, move, delete and import archive entries on real files in
 * a working folder, while a scripted view stands in for the user. The fixture fills the archive,
 * lists it and hands one view and one OpenFileCommands to OrganiseCommands, so a test can see the
 * open file's state follow what happens on disk. A test queues the user's answers first, runs a
 * command, and then compares the recorded view calls and the archive's tree with what it expects.
 * Recorded calls pile up until forgetCalls(), so it has to come before the step under test.
 */
#include "archive/OrganiseCommands.h"

#include "ArchiveTree.h"
#include "ScriptedView.h"
#include "WorkingFolder.h"
#include "archive/CommandTexts.h"
#include "archive/OpenFileCommands.h"
#include "highlight/Vocabulary.h"
#include "tests/support/AsNormalUser.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <system_error>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

// The expected German texts are spelled out here, so changing the wording a command shows fails
// these tests until the text is changed here as well.
const std::string EXISTS = "Fehler: Ein Eintrag dieses Namens existiert bereits!";
const std::string SLASH = "Fehler: Ein Name darf kein \"/\" enthalten!";
const std::string DOTS = "Fehler: \".\" und \"..\" sind keine gültigen Namen!";
const std::string INTO_ITSELF = "Fehler: Ein Ordner kann nicht in sich selbst verschoben werden!";
const std::string OUT_OF_ARCHIVE = "Fehler: Einträge können das Archiv nicht verlassen!";
const std::string NOT_EMPTY = "Fehler: Ordner ist nicht leer!";
// Taken from the library for the same error number, so the comparison with a notice does not
// depend on how the platform words it.
const std::string DENIED = std::generic_category().message(EACCES);

// Builds the record of one notice: text, path and, if given, reason are joined by CR LF and quoted
// as a whole. With EXISTS and "Archiv/b.pb" the message has two parts; with DENIED as reason it
// has three. An empty reason adds no line break, so a notice ending in a blank line would not
// match.
std::string notice(const std::string& text, const std::string& path,
                   const std::string& reason = {}) {
    return "showNotice(" + quoted(text + "\r\n" + path + (reason.empty() ? "" : "\r\n" + reason)) +
           ")";
}

// The initial text is the name the input field starts with, which for a file includes its
// extension.
std::string renamePrompt(const std::string& initial) {
    return "askName(\"Rename\", \"Name:\", " + quoted(initial) + ")";
}

const std::string NEW_FOLDER_PROMPT = "askName(\"New Folder\", \"Name:\", \"\")";

// "Archiv/" holds a.pb with its ".backup", b.pb and the folder sub/ with c.pb; the scripted list
// shows "..", "sub", "a.pb", "b.pb".
class Organise : public WorkingFolder {
  protected:
    // The order matters: the files are written before the list is filled, as the rows show what
    // was there at that moment, and the calls are forgotten last so that filling the list does not
    // count as an effect of the test.
    void SetUp() override {
        WorkingFolder::SetUp();
        writeFile("Archiv/a.pb", "A");
        writeFile("Archiv/a.pb.backup", "A0");
        writeFile("Archiv/b.pb", "B");
        writeFile("Archiv/sub/c.pb", "C");
        view.showArchiveInList();
        view.forgetCalls();
    }

    // Selects by position in the rows as last filled: "a.pb" is index 2 in the fixture's list. A
    // file written later is found only after another showArchiveInList(). A failed ASSERT leaves
    // just this helper, so the test goes on with the previous selection and is reported as failed.
    void select(const std::string& name) {
        const auto row = std::find_if(view.rows.begin(), view.rows.end(),
                                      [&name](const ListRow& r) { return r.name == name; });
        ASSERT_NE(row, view.rows.end()) << name;
        view.selected = static_cast<int>(row - view.rows.begin());
    }

    // Forgets the calls made by opening, so that the tests see only what the command does to a
    // file that is already open.
    void openFile(const std::string& path) {
        ASSERT_TRUE(files.openArchiveFile(path));
        view.forgetCalls();
    }

    // Assigning view.editor tells nobody, so the change has to be announced as well; that call is
    // what leads to the modified state the tests look at.
    void type(const std::string& text) {
        view.editor = text;
        files.onEditorChanged();
    }

    // The tree as archiveTree() gives it: "path = content" for a file, a trailing slash for a
    // folder. Tests compare it in this order, and since contents are part of it, an overwritten
    // file shows up just like a missing one.
    const std::vector<std::string> untouched = {"Archiv/a.pb = A", "Archiv/a.pb.backup = A0",
                                                "Archiv/b.pb = B", "Archiv/sub/",
                                                "Archiv/sub/c.pb = C"};
    // Members are built in the order of declaration: files refers to the view and the vocabulary,
    // and organise to files. Moving one of them up would hand out a reference to an object that is
    // not built yet.
    const Vocabulary vocabulary = Vocabulary::builtIn();
    ScriptedView view;
    OpenFileCommands files{view, vocabulary};
    OrganiseCommands organise{files};
};

// These add nothing to the fixture; they give each command its own suite name in the test report
// and for filtering.
class RenameCommand : public Organise {};
class NewFolderCommand : public Organise {};
class MoveCommand : public Organise {};
class ImportCommand : public Organise {};
class DeleteFolderCommand : public Organise {};
class AsNormalUser : public Organise {};

// A file name that ends in neither ".pb" nor ".pbi" gets ".pb" appended, so "x.txt" becomes
// "x.txt.pb", and the backup takes the completed name plus ".backup". The tree is compared without
// order because the new name sorts elsewhere: "x.pb" comes after "b.pb", "a.pb" before it.
TEST_F(RenameCommand, RenamesTheFileWithItsBackupAndAddsPbAsNewDoes) {
    const struct {
        std::string answer;
        std::string name;
    } cases[] = {
        {"x.pb", "x.pb"},
        {"x", "x.pb"},
        {"x.pbi", "x.pbi"},
        {"x.txt", "x.txt.pb"},
        // Letter case is part of a name here.
        {"A.pb", "A.pb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        select("a.pb");
        view.forgetCalls();
        view.answerName(c.answer);
        organise.renameSelected();
        EXPECT_THAT(view.effects(), ElementsAre(renamePrompt("a.pb")));
        EXPECT_THAT(archiveTree(),
                    UnorderedElementsAreArray(std::vector<std::string>{
                        "Archiv/" + c.name + " = A", "Archiv/" + c.name + ".backup = A0",
                        "Archiv/b.pb = B", "Archiv/sub/", "Archiv/sub/c.pb = C"}));
        // Puts both files back under their old names for the next round. The list is not filled
        // again in between, so select("a.pb") relies on its old row being true once more.
        fs::rename("Archiv/" + c.name, "Archiv/a.pb");
        fs::rename("Archiv/" + c.name + ".backup", "Archiv/a.pb.backup");
    }
}

// The tree is recorded after the two extra files are written and must be the same after every
// case, contents included.
TEST_F(RenameCommand, RefusedOrUnchangedNamesLeaveEverythingAsItWas) {
    writeFile("Archiv/z.pb.backup", "stale");
    writeFile("Archiv/C.PB", "C");
    view.showArchiveInList();
    const std::vector<std::string> before = archiveTree();
    // The "after" column holds what follows the prompt; empty means that the dialog was the only
    // effect. The notices show the order of the checks: "b" is reported as "Archiv/b.pb", so the
    // extension is added before looking for a taken name, while "." is refused as typed, before it
    // could become a file name. Invalid names are shown as entered, taken ones with their path.
    const struct {
        std::string row;
        std::string answer;
        std::vector<std::string> after;
    } cases[] = {
        {"a.pb", "", {}}, // cancelled
        {"a.pb", "a.pb", {}},
        {"a.pb", "a", {}},    // ".pb" makes it the same name
        {"C.PB", "C.PB", {}}, // listed, as the list ignores letter case; New would add ".pb"
        {"sub", "sub", {}},
        {"a.pb", "b.pb", {notice(EXISTS, "Archiv/b.pb")}},
        {"a.pb", "b", {notice(EXISTS, "Archiv/b.pb")}},
        // The backup would have to replace another.
        {"a.pb", "z.pb", {notice(EXISTS, "Archiv/z.pb.backup")}},
        {"sub", "b.pb", {notice(EXISTS, "Archiv/b.pb")}},
        {"a.pb", "sub/a.pb", {notice(SLASH, "sub/a.pb")}},
        {"a.pb", "/", {notice(SLASH, "/")}},
        {"sub", "..", {notice(DOTS, "..")}},
        {"a.pb", ".", {notice(DOTS, ".")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row + " to " + quoted(c.answer));
        select(c.row);
        view.forgetCalls();
        view.answerName(c.answer);
        organise.renameSelected();
        std::vector<std::string> effects = {renamePrompt(c.row)};
        effects.insert(effects.end(), c.after.begin(), c.after.end());
        EXPECT_THAT(view.effects(), ElementsAreArray(effects));
        EXPECT_THAT(archiveTree(), ElementsAreArray(before));
    }
}

// Backslashes and quotes are ordinary characters of a Linux name.
TEST_F(RenameCommand, PromptShowsTheRowsWholeName) {
    // The C++ escapes stand for one backslash and one double quote in the name. Answering with the
    // same name renames nothing, so the prompt is the only effect and the file must still be
    // readable under that name.
    writeFile("Archiv/a\\\"b.pb", "Q");
    view.showArchiveInList();
    select("a\\\"b.pb");
    view.forgetCalls();
    view.answerName("a\\\"b.pb");
    organise.renameSelected();
    EXPECT_THAT(view.effects(), ElementsAre(renamePrompt("a\\\"b.pb")));
    EXPECT_EQ(readFile("Archiv/a\\\"b.pb"), "Q");
}

// No answer is queued because the dialog must not even open: the empty list of effects covers the
// prompt as well as notices.
TEST_F(RenameCommand, NeedsAFileOrFolderRow) {
    for (const int row : {-1, 0}) { // nothing selected, the parent entry
        view.selected = row;
        organise.renameSelected();
    }
    // Row 1 is "sub", which could be renamed inside the archive; here the empty folder alone has
    // to stop the command.
    view.folder = "";
    view.selected = 1;
    organise.renameSelected();
    EXPECT_THAT(view.effects(), IsEmpty());
}

// Renaming moves the contents on disk and leaves the editor text alone, without offering to save.
// The open file's path, the name field and the page change to the new name, and the file stays
// modified.
TEST_F(RenameCommand, OpenFileWithUnsavedChangesFollowsAndIsSavedUnderTheNewName) {
    openFile("Archiv/a.pb");
    type("changed");
    select("a.pb");
    view.answerName("n.pb");
    organise.renameSelected();
    EXPECT_THAT(view.effects(), ElementsAre(renamePrompt("a.pb"), "setNameField(\"n.pb\")",
                                            "showSourcePage(\"Archiv/n.pb\")"));
    EXPECT_EQ(files.state().currentFile, "Archiv/n.pb");
    EXPECT_TRUE(files.state().modified);
    EXPECT_EQ(files.state().selectCountdown, 1);
    EXPECT_EQ(view.editor, "changed");
    EXPECT_NE(view.html.find("<title>n</title>"), std::string::npos);

    // Saving shows where each text ends up: "changed" goes to n.pb, and the "A" that was on disk
    // becomes n.pb.backup, replacing the "A0" that had moved along with the rename.
    ASSERT_TRUE(files.saveCurrentFile());
    EXPECT_THAT(archiveTree(),
                ElementsAre("Archiv/b.pb = B", "Archiv/n.pb = changed", "Archiv/n.pb.backup = A",
                            "Archiv/sub/", "Archiv/sub/c.pb = C"));
}

// "\" and double quotes are ordinary characters of a name: the name field shows it whole, and
// Save writes the renamed file rather than asking for a name.
TEST_F(RenameCommand, OpenFileFollowsUnderANameWithBackslashesAndQuotes) {
    // The name begins with a double quote and has a backslash inside. The field's value is
    // compared directly, not its quoted record, so a character lost on the way to the field would
    // show.
    const std::string NAME = "\"a\\b\".pb";
    openFile("Archiv/a.pb");
    type("changed");
    select("a.pb");
    view.answerName(NAME);
    organise.renameSelected();
    EXPECT_EQ(view.name, NAME);
    ASSERT_TRUE(files.saveCurrentFile());
    EXPECT_THAT(archiveTree(), Contains("Archiv/" + NAME + " = changed"));
}

// A folder gets no ".pb": "lib" stays "lib", where a file would become "lib.pb". Only the folder
// part of the open file's path is replaced, turning Archiv/sub/c.pb into Archiv/lib/c.pb.
TEST_F(RenameCommand, FolderKeepsItsNameAsTypedAndTheOpenFileInsideFollows) {
    openFile("Archiv/sub/c.pb");
    select("sub");
    view.answerName("lib");
    organise.renameSelected();
    // The file's name is the same, so the name field and the page stay.
    EXPECT_THAT(view.effects(), ElementsAre(renamePrompt("sub")));
    EXPECT_EQ(files.state().currentFile, "Archiv/lib/c.pb");
    EXPECT_TRUE(fs::is_directory("Archiv/lib"));
    EXPECT_EQ(readFile("Archiv/lib/c.pb"), "C");
}

TEST_F(NewFolderCommand, MakesTheFolderInTheListsFolder) {
    view.answerName("neu");
    organise.newFolder();
    // Only the folder is changed, not the rows, so the second folder can land in Archiv/sub/ only
    // if the command goes by view.folder.
    view.folder = "Archiv/sub/";
    view.answerName("tief");
    organise.newFolder();
    EXPECT_THAT(view.effects(), ElementsAre(NEW_FOLDER_PROMPT, NEW_FOLDER_PROMPT));
    EXPECT_TRUE(fs::is_directory("Archiv/neu"));
    EXPECT_TRUE(fs::is_directory("Archiv/sub/tief"));
}

// A name counts as taken whether a folder or a file has it, as "sub" and "b.pb" show. An empty
// answer is a cancelled dialog and ends without a notice.
TEST_F(NewFolderCommand, RefusesTakenAndInvalidNames) {
    const struct {
        std::string answer;
        std::vector<std::string> after;
    } cases[] = {
        {"", {}},
        {"sub", {notice(EXISTS, "Archiv/sub")}},
        {"b.pb", {notice(EXISTS, "Archiv/b.pb")}},
        {"x/y", {notice(SLASH, "x/y")}},
        {"..", {notice(DOTS, "..")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        view.forgetCalls();
        view.answerName(c.answer);
        organise.newFolder();
        std::vector<std::string> effects = {NEW_FOLDER_PROMPT};
        effects.insert(effects.end(), c.after.begin(), c.after.end());
        EXPECT_THAT(view.effects(), ElementsAreArray(effects));
        EXPECT_THAT(archiveTree(), ElementsAreArray(untouched));
    }
    view.forgetCalls();
    view.folder = ""; // the drive overview
    organise.newFolder();
    EXPECT_THAT(view.effects(), IsEmpty());
}

// Moving asks nothing and reports nothing when it succeeds. a.pb takes its backup along, b.pb has
// none and moves alone, and a folder moves with all it holds.
TEST_F(MoveCommand, FilesAndFoldersGoIntoTheFolderRowOrUpToTheParent) {
    fs::create_directory("Archiv/dest");
    organise.moveIntoRow({"a.pb", "b.pb"}, "sub");
    EXPECT_THAT(archiveTree(), ElementsAre("Archiv/dest/", "Archiv/sub/", "Archiv/sub/a.pb = A",
                                           "Archiv/sub/a.pb.backup = A0", "Archiv/sub/b.pb = B",
                                           "Archiv/sub/c.pb = C"));
    organise.moveIntoRow({"sub"}, "dest");
    // Names and target are both meant relative to the view's folder, so it has to follow sub to
    // its new place. From there ".." is Archiv/dest/, and c.pb goes up one level while its
    // neighbours stay.
    view.folder = "Archiv/dest/sub/";
    organise.moveIntoRow({"c.pb"}, "..");
    EXPECT_THAT(archiveTree(),
                ElementsAre("Archiv/dest/", "Archiv/dest/c.pb = C", "Archiv/dest/sub/",
                            "Archiv/dest/sub/a.pb = A", "Archiv/dest/sub/a.pb.backup = A0",
                            "Archiv/dest/sub/b.pb = B"));
    EXPECT_THAT(view.effects(), IsEmpty());
}

// Archiv/sub/b.pb gets contents of its own, so that overwriting it with the "B" from above would
// change the tree. For a target outside the archive the notice names the archive folder, for the
// other refusals the path in question.
TEST_F(MoveCommand, RefusesLeavingTheArchiveAFolderIntoItselfAndTakenNames) {
    writeFile("Archiv/sub/b.pb", "other");
    const std::vector<std::string> before = archiveTree();
    const struct {
        std::vector<std::string> names;
        std::string target;
        std::vector<std::string> effects;
    } cases[] = {
        {{"a.pb"}, "..", {notice(OUT_OF_ARCHIVE, "Archiv/")}},
        {{"sub"}, "sub", {notice(INTO_ITSELF, "Archiv/sub")}},
        {{"b.pb"}, "sub", {notice(EXISTS, "Archiv/sub/b.pb")}},
        // The parent entry itself is never moved.
        {{".."}, "sub", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front() + " onto " + c.target);
        view.forgetCalls();
        organise.moveIntoRow(c.names, c.target);
        EXPECT_THAT(view.effects(), ElementsAreArray(c.effects));
        EXPECT_THAT(archiveTree(), ElementsAreArray(before));
    }
}

TEST_F(MoveCommand, AFolderLinkCountsWhereItLeads) {
    fs::create_directory("Extern");
    // A relative link target is resolved from the folder that holds the link. "../Extern" is
    // therefore the folder beside Archiv, and "sub" is Archiv/sub. Both links lie inside the
    // archive, so judging by their own paths would let a.pb out through "weg".
    fs::create_directory_symlink("../Extern", "Archiv/weg");
    fs::create_directory_symlink("sub", "Archiv/nah");
    organise.moveIntoRow({"a.pb"}, "weg");
    EXPECT_THAT(view.effects(), ElementsAre(notice(OUT_OF_ARCHIVE, "Archiv/")));
    EXPECT_TRUE(fs::is_empty("Extern"));
    view.forgetCalls();
    organise.moveIntoRow({"a.pb"}, "nah");
    EXPECT_THAT(view.effects(), IsEmpty());
    EXPECT_TRUE(fs::exists("Archiv/sub/a.pb"));
    EXPECT_TRUE(fs::exists("Archiv/sub/a.pb.backup"));
}

// The open file's path is followed through two moves, first of the file and then of the folder
// around it: Archiv/a.pb, Archiv/sub/a.pb, Archiv/dest/sub/a.pb. The unsaved text survives both
// without a question.
TEST_F(MoveCommand, OpenFileFollowsItselfOrItsFolder) {
    openFile("Archiv/a.pb");
    type("changed");
    organise.moveIntoRow({"a.pb"}, "sub");
    EXPECT_EQ(files.state().currentFile, "Archiv/sub/a.pb");
    EXPECT_TRUE(files.state().modified);

    fs::create_directory("Archiv/dest");
    organise.moveIntoRow({"sub"}, "dest");
    EXPECT_EQ(files.state().currentFile, "Archiv/dest/sub/a.pb");
    EXPECT_EQ(view.editor, "changed");
    EXPECT_THAT(view.effects(), IsEmpty());

    // A folder whose name merely begins like the open file's folder is another folder.
    fs::create_directory("Archiv/de");
    // Comparing bare prefixes would find "Archiv/de" at the start of "Archiv/dest/sub/a.pb" and
    // turn the open path into "Archiv/dest/dest/sub/a.pb". The match has to end at a slash.
    organise.moveIntoRow({"de"}, "dest");
    EXPECT_EQ(files.state().currentFile, "Archiv/dest/sub/a.pb");
}

// Among several files, the question names the file it is about, the last one's too, and its
// Cancel stops the Load of the rest.
TEST_F(ImportCommand, LoadTakesSeveralFilesAndAsksForEachNameThatExists) {
    writeFile("Outside/b.pb", "new B");
    writeFile("Outside/x.pb", "X");
    const std::string question = FILE_EXISTS_QUESTION + "\r\nArchiv/b.pb"s;
    view.answerOpenDialog(std::vector<std::string>{"Outside/b.pb", "Outside/x.pb"});
    // No keeps the archive's own b.pb and opens it, which is why the editor gets "B" and not "new
    // B". The Load then goes on with x.pb, and the last file of the selection stays open.
    view.expectQuestion(question, ArchiveView::Answer::No);
    files.importFile();
    EXPECT_THAT(view.effects(),
                ElementsAre("pickOpenFiles(\"Load\", \"PureBasic|*.pb;*.pbi\")",
                            "askYesNoCancel(" + quoted(question) + ")",
                            "showSourcePage(\"Archiv/b.pb\")", "setEditorText(\"B\")",
                            "setNameField(\"b.pb\")", "showSourcePage(\"Archiv/x.pb\")",
                            "setEditorText(\"X\")", "setNameField(\"x.pb\")"));
    EXPECT_EQ(readFile("Archiv/b.pb"), "B");
    EXPECT_EQ(readFile("Archiv/x.pb"), "X");
    EXPECT_EQ(files.state().currentFile, "Archiv/x.pb");

    // x.pb must be gone again: it would otherwise raise a question of its own, and its absence
    // afterwards is the proof that Cancel ended the whole Load.
    fs::remove("Archiv/x.pb");
    view.forgetCalls();
    view.answerOpenDialog(std::vector<std::string>{"Outside/b.pb", "Outside/x.pb"});
    view.expectQuestion(question, ArchiveView::Answer::Cancel);
    files.importFile();
    EXPECT_THAT(view.effects(), ElementsAre("pickOpenFiles(\"Load\", \"PureBasic|*.pb;*.pbi\")",
                                            "askYesNoCancel(" + quoted(question) + ")"));
    EXPECT_EQ(readFile("Archiv/b.pb"), "B");
    EXPECT_FALSE(exists("Archiv/x.pb"));

    view.forgetCalls();
    // Now the taken name comes last. x.pb is still missing after the cancelled round and loads
    // unasked, so the one question is about b.pb and must still carry its path.
    view.answerOpenDialog(std::vector<std::string>{"Outside/x.pb", "Outside/b.pb"});
    view.expectQuestion(question, ArchiveView::Answer::No);
    files.importFile();
    EXPECT_THAT(view.effects(), Contains("askYesNoCancel(" + quoted(question) + ")"));
    EXPECT_EQ(readFile("Archiv/b.pb"), "B");
}

// A file that fails among several (a full disk fails them all) is told, and the user chooses
// whether the rest are loaded; after the last file nothing is asked.
TEST_F(ImportCommand, FailureAmongSeveralFilesAsksWhetherToGoOn) {
    writeFile("Outside/x.pb", "X");
    const std::string failed = notice("Fehler: Datei konnte nicht geladen werden!",
                                      "Outside/gone.pb", std::generic_category().message(ENOENT));
    const std::string goOn = "askYesNoDefaultNo(" + quoted(LOAD_REST_QUESTION) + ")";
    // Outside/gone.pb is never written, so reading it fails with ENOENT. The answer to the
    // question decides whether x.pb arrives in the archive.
    for (const bool rest : {true, false}) {
        SCOPED_TRACE(rest);
        // Nothing is there to remove in the first round, which fs::remove reports by its return
        // value and not by an exception.
        fs::remove("Archiv/x.pb");
        view.forgetCalls();
        view.answerOpenDialog(std::vector<std::string>{"Outside/gone.pb", "Outside/x.pb"});
        view.expectQuestion(LOAD_REST_QUESTION, rest);
        files.importFile();
        EXPECT_EQ(exists("Archiv/x.pb"), rest);
        // Only a superset is asked for, because loading x.pb after a yes adds its own page, editor
        // and name field calls.
        EXPECT_THAT(view.effects(), testing::IsSupersetOf({failed, goOn}));
    }
    view.forgetCalls();
    view.answerOpenDialog(std::vector<std::string>{"Outside/x.pb", "Outside/gone.pb"});
    files.importFile();
    EXPECT_TRUE(exists("Archiv/x.pb"));
    // The notice being the very last call shows that no question about remaining files follows it.
    EXPECT_EQ(view.effects().back(), failed);
}

// Answering no to the save offer drops the typed text, so a.pb keeps "A" on disk. Dropped files
// enter the archive under their own file names, Outside/x.pb as Archiv/x.pb, and the last one ends
// up open.
TEST_F(ImportCommand, DroppedFilesAreImportedAfterTheSaveOffer) {
    writeFile("Outside/x.pb", "X");
    writeFile("Outside/y.pbi", "Y");
    openFile("Archiv/a.pb");
    type("changed");
    view.expectQuestion(SAVE_QUESTION, false);
    organise.importDropped({"Outside/x.pb", "Outside/y.pbi"});
    EXPECT_EQ(readFile("Archiv/x.pb"), "X");
    EXPECT_EQ(readFile("Archiv/y.pbi"), "Y");
    EXPECT_EQ(files.state().currentFile, "Archiv/y.pbi");
    EXPECT_EQ(readFile("Archiv/a.pb"), "A");

    view.forgetCalls();
    organise.importDropped({});
    EXPECT_THAT(view.effects(), IsEmpty());
}

TEST_F(DeleteFolderCommand, RemovesOnlyAnEmptyFolder) {
    fs::create_directory("Archiv/leer");
    // The folder's single entry starts with a dot; it must count as content all the same, or the
    // folder would be taken for empty.
    writeFile("Archiv/versteckt/.hidden", "h");
    view.showArchiveInList();
    for (const char* full : {"sub", "versteckt"}) {
        select(full);
        view.forgetCalls();
        organise.deleteSelected();
        EXPECT_THAT(view.effects(), ElementsAre(notice(NOT_EMPTY, std::string("Archiv/") + full)));
    }
    select("leer");
    view.forgetCalls();
    organise.deleteSelected();
    // An empty folder goes without a confirmation, unlike a file, which is asked about.
    EXPECT_THAT(view.effects(), IsEmpty());
    EXPECT_FALSE(fs::exists("Archiv/leer"));
    EXPECT_TRUE(fs::exists("Archiv/sub/c.pb"));
    EXPECT_TRUE(fs::exists("Archiv/versteckt/.hidden"));
}

// The question names the file's path, and a no leaves the file and its backup in place. The parent
// row adds no call, so the one question is all that is recorded for both attempts.
TEST_F(DeleteFolderCommand, FileRowsAreDeletedAsBefore) {
    openFile("Archiv/a.pb");
    select("a.pb");
    const std::string question = std::string(DELETE_QUESTION) + "\r\nArchiv/a.pb";
    view.expectQuestion(question, false);
    organise.deleteSelected();
    select("..");
    organise.deleteSelected();
    EXPECT_THAT(view.effects(), ElementsAre("askYesNoDefaultNo(" + quoted(question) + ")"));
    EXPECT_THAT(archiveTree(), ElementsAreArray(untouched));
}

// Each command in a child process as a user who may read the archive but not write it.
TEST_F(AsNormalUser, EveryFailureIsANoticeWithPathAndReason) {
    // Mode 0755 lets other users enter and list the root folder but leaves writing to its owner.
    // Renaming, moving, creating and deleting entries need write permission on the folder that
    // holds them, so the same reason is expected in all cases.
    setMode(root().string(), 0755);
    fs::create_directory("Archiv/leer");
    view.showArchiveInList();
    const std::vector<std::string> before = archiveTree();
    // The steps receive the view and commands to work on as parameters, since they run on objects
    // made in the child and not on the fixture's. Rows are chosen by number because select() acts
    // on the fixture's view; adding "leer" moved "sub" to 2 and a.pb to 3.
    const struct {
        const char* what;
        std::function<void(ScriptedView&, OrganiseCommands&)> run;
        std::vector<std::string> effects;
    } cases[] = {
        {"rename a file",
         [](ScriptedView& v, OrganiseCommands& o) {
             v.selected = 3; // a.pb
             v.answerName("x.pb");
             o.renameSelected();
         },
         {renamePrompt("a.pb"),
          notice("Fehler: Datei konnte nicht umbenannt werden!", "Archiv/a.pb", DENIED)}},
        {"rename a folder",
         [](ScriptedView& v, OrganiseCommands& o) {
             v.selected = 2; // sub
             v.answerName("lib");
             o.renameSelected();
         },
         {renamePrompt("sub"),
          notice("Fehler: Ordner konnte nicht umbenannt werden!", "Archiv/sub", DENIED)}},
        {"move a file",
         [](ScriptedView&, OrganiseCommands& o) { o.moveIntoRow({"a.pb"}, "sub"); },
         {notice("Fehler: Datei konnte nicht verschoben werden!", "Archiv/a.pb", DENIED)}},
        {"move a folder",
         [](ScriptedView&, OrganiseCommands& o) { o.moveIntoRow({"leer"}, "sub"); },
         {notice("Fehler: Ordner konnte nicht verschoben werden!", "Archiv/leer", DENIED)}},
        {"new folder",
         [](ScriptedView& v, OrganiseCommands& o) {
             v.answerName("neu");
             o.newFolder();
         },
         {NEW_FOLDER_PROMPT,
          notice("Fehler: Ordner konnte nicht angelegt werden!", "Archiv/neu", DENIED)}},
        {"delete an empty folder",
         [](ScriptedView& v, OrganiseCommands& o) {
             v.selected = 1; // leer
             o.deleteSelected();
         },
         {notice("Fehler: Ordner konnte nicht gelöscht werden!", "Archiv/leer", DENIED)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What the child changes in memory is lost to this process, so its recorded calls come
        // back as one text. It builds its own view and commands and forgets the calls of that
        // preparation before running the step.
        const std::string effects = runAsNormalUser([&] {
            ScriptedView child;
            child.showArchiveInList(); // "..", "leer", "sub", "a.pb", "b.pb"
            OpenFileCommands childFiles(child, vocabulary);
            OrganiseCommands childOrganise(childFiles);
            child.forgetCalls();
            c.run(child, childOrganise);
            std::string joined;
            for (const std::string& effect : child.effects())
                joined += effect + "\n";
            return joined;
        });
        // Joined the same way as in the child, one line end after each effect, so an extra,
        // missing or reordered call makes the texts differ.
        std::string expected;
        for (const std::string& effect : c.effects)
            expected += effect + "\n";
        EXPECT_EQ(effects, expected);
        // Checked after every case, so a command that fails halfway, with a file moved but not its
        // backup, would be noticed at once.
        EXPECT_THAT(archiveTree(), ElementsAreArray(before));
    }
}

} // namespace
} // namespace quelltruhe
