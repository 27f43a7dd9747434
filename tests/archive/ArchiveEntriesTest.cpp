/*
 * Checks moving, creating and removing entries of the archive by comparing the whole tree before
 * and after, so that a side effect on another entry shows as well. SetUp lays out the same small
 * archive for each test. Moves run from a table in which an empty expected tree stands for a
 * refusal; a successful move is undone before the next row.
 */
#include "archive/ArchiveEntries.h"

#include "ArchiveTree.h"
#include "WorkingFolder.h"
#include "tests/support/AsNormalUser.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <system_error>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;

std::string systemText(int error) {
    return std::generic_category().message(error);
}

// a.pb with its ".backup", b.pb without one, and a sub-folder with a file.
class ArchiveEntries : public WorkingFolder {
  protected:
    void SetUp() override {
        WorkingFolder::SetUp();
        writeFile("Archiv/a.pb", "A");
        writeFile("Archiv/a.pb.backup", "A0");
        writeFile("Archiv/b.pb", "B");
        writeFile("Archiv/sub/c.pb", "C");
    }

    // The tree that SetUp makes, in the sorted form of archiveTree().
    const std::vector<std::string> untouched = {"Archiv/a.pb = A", "Archiv/a.pb.backup = A0",
                                                "Archiv/b.pb = B", "Archiv/sub/",
                                                "Archiv/sub/c.pb = C"};
};

struct MoveCase {
    const char* what;
    std::string from;
    std::string to;
    // "" when the move succeeds.
    std::string reason;
    // The whole tree after the move. Empty marks a case that must fail with `reason` and change
    // nothing, so a successful case has to list its entries.
    std::vector<std::string> after;
};

TEST_F(ArchiveEntries, MoveTakesTheBackupAlongAndNeverReplaces) {
    // The link's target does not exist, so a check that follows links would take the name for free
    // and the move would replace the link.
    fs::create_symlink("nowhere", "Archiv/dangling.pb");
    writeFile("Archiv/sub/b.pb.backup", "stale");
    const std::vector<MoveCase> cases = {
        {"rename with backup",
         "Archiv/a.pb",
         "Archiv/x.pb",
         "",
         {"Archiv/b.pb = B", "Archiv/dangling.pb -> nowhere", "Archiv/sub/",
          "Archiv/sub/b.pb.backup = stale", "Archiv/sub/c.pb = C", "Archiv/x.pb = A",
          "Archiv/x.pb.backup = A0"}},
        {"into a sub-folder",
         "Archiv/a.pb",
         "Archiv/sub/a.pb",
         "",
         {"Archiv/b.pb = B", "Archiv/dangling.pb -> nowhere", "Archiv/sub/", "Archiv/sub/a.pb = A",
          "Archiv/sub/a.pb.backup = A0", "Archiv/sub/b.pb.backup = stale", "Archiv/sub/c.pb = C"}},
        {"folder with its files",
         "Archiv/sub",
         "Archiv/other",
         "",
         {"Archiv/a.pb = A", "Archiv/a.pb.backup = A0", "Archiv/b.pb = B",
          "Archiv/dangling.pb -> nowhere", "Archiv/other/", "Archiv/other/b.pb.backup = stale",
          "Archiv/other/c.pb = C"}},
        {"onto an existing file", "Archiv/a.pb", "Archiv/b.pb", systemText(EEXIST), {}},
        {"onto a dangling link", "Archiv/a.pb", "Archiv/dangling.pb", systemText(EEXIST), {}},
        {"onto an existing folder", "Archiv/b.pb", "Archiv/sub", systemText(EEXIST), {}},
        // A file without a backup leaves a stale one at its new place alone.
        {"stale backup at the target",
         "Archiv/b.pb",
         "Archiv/sub/b.pb",
         "",
         {"Archiv/a.pb = A", "Archiv/a.pb.backup = A0", "Archiv/dangling.pb -> nowhere",
          "Archiv/sub/", "Archiv/sub/b.pb = B", "Archiv/sub/b.pb.backup = stale",
          "Archiv/sub/c.pb = C"}},
        {"folder into itself", "Archiv/sub", "Archiv/sub/inner", systemText(EINVAL), {}},
        {"missing source", "Archiv/none.pb", "Archiv/y.pb", systemText(ENOENT), {}},
    };
    for (const MoveCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::vector<std::string> before = archiveTree();
        const StorageResult result = moveEntry(test.from, test.to);
        if (test.after.empty()) {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.reason, test.reason);
            EXPECT_THAT(archiveTree(), ElementsAreArray(before));
        } else {
            EXPECT_TRUE(result.ok) << result.reason;
            EXPECT_THAT(archiveTree(), ElementsAreArray(test.after));
            // Later rows expect the starting tree, so each successful move is undone. The undo of
            // "stale backup at the target" takes the stale copy along to "Archiv/b.pb.backup",
            // because a file's backup moves with it. That row therefore follows all others that
            // list a full tree; the refusals after it compare with their own `before`.
            ASSERT_TRUE(moveEntry(test.to, test.from).ok) << "moving back";
        }
    }
}

TEST_F(ArchiveEntries, BackupThatCannotFollowBringsTheFileBack) {
    writeFile("Archiv/sub/a.pb.backup", "other");
    // The name a.pb is free in the sub-folder but that of its backup is taken. Both files must end
    // at their old places, and the reason names the backup, where a refused move of the file
    // itself gives the system's text alone.
    const StorageResult result = moveEntry("Archiv/a.pb", "Archiv/sub/a.pb");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Archiv/a.pb.backup: " + systemText(EEXIST));
    EXPECT_THAT(
        archiveTree(),
        ElementsAreArray({"Archiv/a.pb = A", "Archiv/a.pb.backup = A0", "Archiv/b.pb = B",
                          "Archiv/sub/", "Archiv/sub/a.pb.backup = other", "Archiv/sub/c.pb = C"}));
}

TEST_F(ArchiveEntries, NormalUserWithoutWritePermissionChangesNothing) {
    // Lets the normal user reach the test's folder, so that the refusals come from the missing
    // write permission.
    setMode(root().string(), 0755);
    // The file is made and removed again to leave an empty folder behind.
    writeFile("Archiv/empty/.keep", "");
    fs::remove("Archiv/empty/.keep");
    const std::string report = runAsNormalUser([] {
        return moveEntry("Archiv/a.pb", "Archiv/x.pb").reason + "|" +
               createFolder("Archiv/new").reason + "|" + removeEmptyFolder("Archiv/empty").reason;
    });
    const std::string denied = systemText(EACCES);
    EXPECT_EQ(report, denied + "|" + denied + "|" + denied);
    std::vector<std::string> expected = untouched;
    // Index 3 is the sorted place of "Archiv/empty/", after the three entries for a.pb and b.pb
    // and before "Archiv/sub/".
    expected.insert(expected.begin() + 3, "Archiv/empty/");
    EXPECT_THAT(archiveTree(), ElementsAreArray(expected));
}

TEST_F(ArchiveEntries, FoldersAreMadeAndRemovedOnlyWhenEmpty) {
    EXPECT_TRUE(createFolder("Archiv/new").ok);
    EXPECT_TRUE(folderExists("Archiv/new"));
    EXPECT_TRUE(folderIsEmpty("Archiv/new"));
    EXPECT_EQ(createFolder("Archiv/new").reason, systemText(EEXIST));
    EXPECT_EQ(createFolder("Archiv/b.pb").reason, systemText(EEXIST));
    // Only the last folder of a path is created; a missing parent is an error.
    EXPECT_EQ(createFolder("Archiv/missing/new").reason, systemText(ENOENT));
    EXPECT_TRUE(removeEmptyFolder("Archiv/new").ok);
    EXPECT_FALSE(entryExists("Archiv/new"));

    // A hidden file or a ".backup" copy is content too, though the list shows neither.
    for (const char* hidden : {"Archiv/sub/.hidden", "Archiv/sub/c.pb.backup"}) {
        SCOPED_TRACE(hidden);
        writeFile("Archiv/quiet/" + fs::path(hidden).filename().string(), "keep");
        EXPECT_FALSE(folderIsEmpty("Archiv/quiet"));
        EXPECT_EQ(removeEmptyFolder("Archiv/quiet").reason, systemText(ENOTEMPTY));
        fs::remove_all("Archiv/quiet");
    }
    // A folder that does not exist does not count as empty.
    EXPECT_FALSE(folderIsEmpty("Archiv/none"));
    EXPECT_FALSE(folderExists("Archiv/b.pb"));
}

} // namespace
} // namespace quelltruhe
