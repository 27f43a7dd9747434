/*
 * Checks the archive's backup on real files: "Archiv/" is copied into a folder named after a
 * moment, and the resulting trees are compared as sorted text lines. Most tests pass a fixed
 * moment, so a second call with it meets the folder of the first. The copy grows under an
 * unfinished name and gets its final one when it is whole; the failing cases therefore look for
 * their files under the unfinished name and for the absence of the final one.
 */
#include "WorkingFolder.h"
#include "archive/Storage.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

const Moment MOMENT{2010, 8, 8, 7, 5, 41};
// The name of MOMENT: day before month, the 41 seconds left out, and the closing slash included,
// so that a file name can be appended directly.
const std::string FOLDER = "Backup (08-08-2010 07-05)/";

// Every entry below `folder`, as "path: content", "path -> link text" or "path/", sorted.
std::vector<std::string> treeOf(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().lexically_relative(folder).string();
        // The link test comes first because is_directory() follows links and would list a link to
        // a folder as a folder. The iterator itself does not enter linked folders, so a link to a
        // folder above cannot make this walk endless.
        if (entry.is_symlink())
            entries.push_back(path + " -> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_directory())
            entries.push_back(path + "/");
        else
            entries.push_back(path + ": " + readFile(entry.path().string()));
    }
    // Directory iteration has no fixed order; without sorting, equal trees could compare as
    // different.
    std::sort(entries.begin(), entries.end());
    return entries;
}

class ArchiveBackup : public WorkingFolder {};

TEST_F(ArchiveBackup, FolderNameIsTheDateToTheMinute) {
    EXPECT_EQ(backupFolderName(MOMENT), FOLDER);
    EXPECT_EQ(backupFolderName(Moment{1999, 12, 31, 23, 59, 59}), "Backup (31-12-1999 23-59)/");
}

TEST_F(ArchiveBackup, CopiesTheWholeArchive) {
    writeFile("Archiv/a.pb", "If a\r\nEndIf");
    writeFile("Archiv/a.pb.backup", "If");
    writeFile("Archiv/.hidden", "h");
    writeFile("Archiv/notes.txt", "n");
    writeFile("Archiv/sub/b.pbi", "b");
    writeFile("Archiv/sub/.deep/c.pb", "c");
    fs::create_directory("Archiv/empty");
    const StorageResult result = backupArchive(MOMENT);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(treeOf(FOLDER), treeOf("Archiv/"));
    // Four entries directly in the archive that are files, "sub/", "sub/b.pbi", "sub/.deep/",
    // "sub/.deep/c.pb" and "empty/" make nine. The count keeps the comparison above from passing
    // on two equally incomplete lists.
    EXPECT_EQ(treeOf(FOLDER).size(), 9u);
    EXPECT_EQ(readFile("Archiv/a.pb"), "If a\r\nEndIf"); // the archive itself is untouched
}

TEST_F(ArchiveBackup, EmptyArchiveGivesAnEmptyFolder) {
    fs::create_directory("Archiv");
    ASSERT_TRUE(backupArchive(MOMENT));
    EXPECT_TRUE(fs::is_directory(FOLDER));
    EXPECT_THAT(namesIn(FOLDER), ElementsAre());
}

// Nor is an earlier backup of the same minute touched.
TEST_F(ArchiveBackup, WithoutArchiveNothingIsCreated) {
    const StorageResult result = backupArchive(MOMENT);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Archiv/: " + std::generic_category().message(ENOENT));
    // A failed call must not leave an empty backup folder behind, neither under the final name nor
    // under the unfinished one.
    EXPECT_THAT(namesIn("."), ElementsAre());

    writeFile("Archiv/a.pb", "a");
    ASSERT_TRUE(backupArchive(MOMENT));
    // With the archive gone, the backup made a moment ago must keep its final name: a call that
    // renamed it before looking for the archive would show here.
    fs::remove_all("Archiv");
    EXPECT_FALSE(backupArchive(MOMENT).ok);
    EXPECT_THAT(namesIn("."), ElementsAre("Backup (08-08-2010 07-05)"));
}

TEST_F(ArchiveBackup, OnlyTheLastFolderIsCreated) {
    writeFile("Archiv/a.pb", "a");
    EXPECT_FALSE(copyFolder("Archiv/", "Missing/Deeper/"));
    EXPECT_FALSE(exists("Missing"));
    // A file's name takes no closing slash, so the last character of FOLDER is cut off. The file
    // then stands exactly where the backup's folder would go.
    writeFile(FOLDER.substr(0, FOLDER.size() - 1), "a file of that name");
    EXPECT_FALSE(backupArchive(MOMENT));
    EXPECT_EQ(readFile(FOLDER.substr(0, FOLDER.size() - 1)), "a file of that name");
    EXPECT_THAT(namesIn("."), ElementsAre("Archiv", "Backup (08-08-2010 07-05)"));
}

TEST_F(ArchiveBackup, BackupsInOneMinuteShareTheirFolder) {
    writeFile("Archiv/a.pb", "first");
    writeFile("Archiv/b.pb", "b");
    ASSERT_TRUE(backupArchive(MOMENT));
    writeFile("Archiv/a.pb", "second");
    writeFile("Archiv/c.pb", "c");
    fs::remove("Archiv/b.pb");
    // Second 59 instead of 41 gives the same name, so this backup goes into the first one's
    // folder. It renews a.pb and adds c.pb, but b.pb stays there although the archive no longer
    // has it: a backup removes no files that the archive has lost.
    ASSERT_TRUE(backupArchive(Moment{2010, 8, 8, 7, 5, 59}));
    EXPECT_THAT(treeOf(FOLDER), ElementsAre("a.pb: second", "b.pb: b", "c.pb: c"));

    // One second later the minute changes and with it the folder, which starts empty and so has no
    // b.pb.
    ASSERT_TRUE(backupArchive(Moment{2010, 8, 8, 7, 6, 0}));
    EXPECT_THAT(treeOf("Backup (08-08-2010 07-06)/"), ElementsAre("a.pb: second", "c.pb: c"));
}

TEST_F(ArchiveBackup, BackupNowIsNamedAfterTheClock) {
    writeFile("Archiv/a.pb", "a");
    // The minute may change between this reading and the backup, so the name read before or the
    // one read after is accepted.
    const std::string before = backupFolderName(currentMoment());
    ASSERT_TRUE(backupArchive());
    const std::string after = backupFolderName(currentMoment());
    EXPECT_TRUE(exists(before) || exists(after)) << before;
}

// A link to a folder above would make a copy that follows it never end.
TEST_F(ArchiveBackup, SymbolicLinksAreCopiedAsLinks) {
    writeFile("Archiv/a.pb", "a");
    writeFile("Outside/o.pb", "o");
    fs::create_directory("Archiv/sub");
    fs::create_directory_symlink("..", "Archiv/parent");
    // A relative target is resolved from the folder of the link: from "Archiv/sub/",
    // "../../Archiv" is the archive itself. The copy must keep this text as it is.
    fs::create_directory_symlink("../../Archiv", "Archiv/sub/archive-again");
    fs::create_directory_symlink(fs::absolute("Outside"), "Archiv/outside");
    fs::create_symlink("a.pb", "Archiv/same.pb");
    fs::create_symlink("gone.pb", "Archiv/dangling.pb");
    for (int round = 0; round < 2; ++round) { // the second replaces the links of the first
        const StorageResult result = backupArchive(MOMENT);
        ASSERT_TRUE(result) << result.reason;
    }
    EXPECT_THAT(treeOf(FOLDER),
                ElementsAre("a.pb: a", "dangling.pb -> gone.pb",
                            "outside -> " + fs::absolute("Outside").string(), "parent -> ..",
                            "same.pb -> a.pb", "sub/", "sub/archive-again -> ../../Archiv"));
    EXPECT_THAT(treeOf("Outside/"), ElementsAre("o.pb: o"));
}

// An entry that was a link at the last backup and is a file or folder now: the backup's link
// goes, nothing is written where it pointed.
TEST_F(ArchiveBackup, LinkInOlderBackupIsNeverFollowed) {
    writeFile("Outside/x.pb", "outside");
    fs::create_directory("Archiv");
    fs::create_symlink("../Outside/x.pb", "Archiv/x.pb");
    fs::create_directory_symlink("../Outside", "Archiv/sub");
    ASSERT_TRUE(backupArchive(MOMENT));
    fs::remove("Archiv/x.pb");
    fs::remove("Archiv/sub");
    writeFile("Archiv/x.pb", "archive");
    writeFile("Archiv/sub/y.pb", "archive");

    // The old link x.pb gives way to a file, but the old link "sub" is in the way of a folder and
    // the call fails with EEXIST. It must fail rather than write y.pb through the link into
    // "Outside/".
    const StorageResult result = backupArchive(MOMENT);
    EXPECT_FALSE(result.ok);
    // The first backup was whole and had the final name; the failed second one leaves the folder
    // under the unfinished name.
    const std::string unfinished = unfinishedBackupFolderName(MOMENT);
    EXPECT_EQ(result.reason, unfinished + "sub/: " + std::generic_category().message(EEXIST));
    EXPECT_EQ(readFile(unfinished + "x.pb"), "archive");
    EXPECT_FALSE(fs::is_symlink(unfinished + "x.pb"));
    EXPECT_THAT(treeOf("Outside/"), ElementsAre("x.pb: outside"));
}

// The reason names the file that could not be written, not its source.
TEST_F(ArchiveBackup, FailingEntryDoesNotStopTheOthers) {
    writeFile("Archiv/a.pb", "old a");
    writeFile("Archiv/b.pb", "old b");
    writeFile("Archiv/sub/c.pb", "old c");
    ASSERT_TRUE(backupArchive(MOMENT));
    // A folder now stands where the copy of b.pb must go, so that one entry fails with EISDIR
    // while a.pb before it and sub/c.pb after it are still renewed.
    fs::remove(FOLDER + "b.pb");
    fs::create_directory(FOLDER + "b.pb");
    writeFile("Archiv/a.pb", "new a");
    writeFile("Archiv/b.pb", "new b");
    writeFile("Archiv/sub/c.pb", "new c");

    const StorageResult result = backupArchive(MOMENT);
    EXPECT_FALSE(result.ok);
    const std::string unfinished = unfinishedBackupFolderName(MOMENT);
    EXPECT_EQ(result.reason, unfinished + "b.pb: " + std::generic_category().message(EISDIR));
    EXPECT_THAT(treeOf(unfinished), ElementsAre("a.pb: new a", "b.pb/", "sub/", "sub/c.pb: new c"));
}

// Only a whole copy gets the backup's name; what a failure (or a kill) left says that it is not
// whole, and the next backup of the same minute fills it in.
TEST_F(ArchiveBackup, CopyCutShortKeepsItsUnfinishedName) {
    const std::string unfinished = unfinishedBackupFolderName(MOMENT);
    EXPECT_EQ(unfinished, "Backup (08-08-2010 07-05) unvollständig/");
    writeFile("Archiv/a.pb", "a");
    writeFile("Archiv/b.pb", "b");
    // Stands for what an earlier, interrupted backup left: the unfinished folder exists already,
    // and the folder "b.pb" in it blocks the file of that name.
    fs::create_directories(unfinished + "b.pb");

    const StorageResult failed = backupArchive(MOMENT);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.reason, unfinished + "b.pb: " + std::generic_category().message(EISDIR));
    EXPECT_FALSE(exists(FOLDER));
    EXPECT_THAT(treeOf(unfinished), ElementsAre("a.pb: a", "b.pb/"));

    fs::remove(unfinished + "b.pb");
    const StorageResult whole = backupArchive(MOMENT);
    EXPECT_TRUE(whole.ok) << whole.reason;
    EXPECT_FALSE(exists(unfinished));
    EXPECT_THAT(treeOf(FOLDER), ElementsAre("a.pb: a", "b.pb: b"));
}

// A second backup of the same minute refreshes the folder under the unfinished name too: cut
// short, it holds files of both backups, and its name must not say that it is whole.
TEST_F(ArchiveBackup, RefreshCutShortKeepsTheUnfinishedName) {
    const std::string unfinished = unfinishedBackupFolderName(MOMENT);
    writeFile("Archiv/a.pb", "first a");
    writeFile("Archiv/b.pb", "first b");
    ASSERT_TRUE(backupArchive(MOMENT));
    writeFile("Archiv/a.pb", "second a");
    writeFile("Archiv/b.pb", "second b, too large for the disk");

    StorageResult failed;
    {
        // Files may grow to 16 bytes while this object lives: "second a" has 8 and passes, the new
        // text of b.pb has 32 and fails with EFBIG. The old copy of b.pb must survive the attempt.
        // The braces end the limit before the backup is tried again.
        const FileSizeLimit fullDisk(16);
        failed = backupArchive(MOMENT);
    }
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.reason, unfinished + "b.pb: " + std::generic_category().message(EFBIG));
    EXPECT_FALSE(exists(FOLDER));
    EXPECT_THAT(treeOf(unfinished), ElementsAre("a.pb: second a", "b.pb: first b"));

    const StorageResult whole = backupArchive(MOMENT);
    EXPECT_TRUE(whole.ok) << whole.reason;
    EXPECT_FALSE(exists(unfinished));
    EXPECT_THAT(treeOf(FOLDER),
                ElementsAre("a.pb: second a", "b.pb: second b, too large for the disk"));
}

// A copy of a read-only file is read-only; the next backup in the same minute still renews it.
TEST_F(ArchiveBackup, SecondBackupReplacesItsReadOnlyCopies) {
    writeFile("Archiv/r.pb", "first");
    setMode("Archiv/r.pb", 0444);
    ASSERT_TRUE(backupArchive(MOMENT));
    EXPECT_EQ(modeOf(FOLDER + "r.pb"), 0444u);
    // Made writable just long enough for the test to change it; the backup again meets a read-only
    // source and a read-only copy.
    setMode("Archiv/r.pb", 0644);
    writeFile("Archiv/r.pb", "second");
    setMode("Archiv/r.pb", 0444);
    const StorageResult result = backupArchive(MOMENT);
    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_THAT(treeOf(FOLDER), ElementsAre("r.pb: second"));
}

TEST_F(ArchiveBackup, PipesAreLeftOut) {
    writeFile("Archiv/a.pb", "a");
    // Opening a pipe for reading waits for a writer, so a backup that tried to copy it would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo("Archiv/pipe", 0666), 0);
    ASSERT_TRUE(backupArchive(MOMENT));
    EXPECT_THAT(namesIn(FOLDER), ElementsAre("a.pb"));
}

} // namespace
} // namespace quelltruhe
