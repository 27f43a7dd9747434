#include "archive/Storage.h"

#include "WorkingFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quelltruhe {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::string systemText(int error) {
    return std::generic_category().message(error);
}

void expectFailure(const StorageResult& result, const std::string& reason) {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, reason);
}

// Also a file without read permission, for a user other than root.
std::string readFileAnyMode(const std::string& path) {
    setMode(path, 0600);
    return readFile(path);
}

class Storage : public WorkingFolder {};

// The error that fsync gives while it is not 0, as a file system that finds no room for the
// content only when it writes it out (over the network, copy-on-write, quotas) answers.
int fsyncError = 0;

class FailingFlush {
  public:
    explicit FailingFlush(int error) { fsyncError = error; }
    FailingFlush(const FailingFlush&) = delete;
    FailingFlush& operator=(const FailingFlush&) = delete;
    ~FailingFlush() { fsyncError = 0; }
};

// While set, runs once a copy has its first bytes, as another program that rewrites the source
// in place meanwhile; the copy then goes on a few bytes at a time.
std::function<void()> whileCopying;

} // namespace
} // namespace quelltruhe

// These take the place of the C library's for the whole test program.
extern "C" int fsync(int fd) {
    if (quelltruhe::fsyncError != 0) {
        errno = quelltruhe::fsyncError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset,
                                   size_t length, unsigned int flags) {
    const bool rewriting = bool(quelltruhe::whileCopying);
    const ssize_t copied = ::syscall(SYS_copy_file_range, in, inOffset, out, outOffset,
                                     rewriting ? std::min<size_t>(length, 4) : length, flags);
    if (rewriting && copied > 0)
        std::exchange(quelltruhe::whileCopying, {})();
    return copied;
}

namespace quelltruhe {
namespace {

TEST_F(Storage, FileExistsOnlyForFiles) {
    writeFile("Archiv/a.pb", "x");
    writeFile("Archiv/.hidden", "x");
    writeFile("Archiv/locked.pb", "x");
    setMode("Archiv/locked.pb", 0);
    std::filesystem::create_directory("Archiv/folder.pb");
    std::filesystem::create_symlink("a.pb", "Archiv/link.pb");
    std::filesystem::create_symlink("gone.pb", "Archiv/dangling.pb");
    ASSERT_EQ(::mkfifo("Archiv/pipe.pb", 0666), 0);
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"Archiv/a.pb", true},
        {"Archiv/.hidden", true},
        {"Archiv/locked.pb", true}, // no permission bits at all: still a file
        {"Archiv/link.pb", true},
        {"Archiv/folder.pb", false},
        {"Archiv/", false},
        {"/", false},
        {"Archiv/dangling.pb", false},
        {"Archiv/pipe.pb", false}, // opening it would wait for a writer
        {"Archiv/missing.pb", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileExists(c.path), c.exists) << quoted(c.path);
}

TEST_F(Storage, ReadEditorTextEndsEveryLineButTheLastWithCrLf) {
    const std::string longLine(256 * 1024 - 1, 'x');
    const struct {
        std::string bytes;
        std::string editor;
    } cases[] = {
        {"a\nb\n", "a\r\nb"}, // the final line break is lost
        {"a\rb", "a\r\nb"},
        {"a\r\nb\r\n\r\n", "a\r\nb\r\n"},
        {"a\0b"s, "a\r\nb"}, // a zero byte ends a line
        {"\n", ""},
        {"", ""},
        {"\xEF\xBB\xBFIf x\n", "\xEF\xBB\xBFIf x"},
        {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
        // The file is read in pieces of 256 KiB: a CR LF cut by a piece's end is one line end,
        // a lone CR there is one too.
        {longLine + "\r\ny", longLine + "\r\ny"},
        {longLine + "\r\r\ny", longLine + "\r\n\r\ny"},
        {longLine + "\r", longLine},
    };
    for (const auto& c : cases) {
        writeFile("Archiv/a.pb", c.bytes);
        EXPECT_EQ(readEditorText("Archiv/a.pb"), c.editor) << quoted(c.bytes);
    }
}

TEST_F(Storage, OpenedAndSavedFileComesBackWithCrLfAndNoFinalBreak) {
    writeFile("Archiv/a.pb", "If a\n  b()\nEndIf\n");
    ASSERT_TRUE(writeWholeText("Archiv/a.pb", readEditorText("Archiv/a.pb").value()));
    EXPECT_EQ(readFile("Archiv/a.pb"), "If a\r\n  b()\r\nEndIf");
}

TEST_F(Storage, WriteWholeTextWritesExactlyTheBytes) {
    const std::string texts[] = {"a\r\nb\0c\n"s, "", "\xEF\xBB\xBF\xE4\xF6",
                                 std::string(70000, 'x')};
    writeFile("Archiv/a.pb", std::string(100000, 'o'));
    for (const std::string& text : texts) {
        ASSERT_TRUE(writeWholeText("Archiv/a.pb", text));
        EXPECT_EQ(readFile("Archiv/a.pb"), text);
        ASSERT_TRUE(writeWholeText("Archiv/new.pb", text));
        EXPECT_EQ(readFile("Archiv/new.pb"), text);
        std::filesystem::remove("Archiv/new.pb");
    }
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb")); // no file of its own left behind
}

TEST_F(Storage, ReplacedFileKeepsItsPermissionBits) {
    const mode_t previousMask = ::umask(077);
    writeFile("Archiv/a.pb", "old");
    setMode("Archiv/a.pb", 0764);
    const StorageResult written = writeWholeText("Archiv/a.pb", "new");
    ASSERT_TRUE(writeWholeText("Archiv/b.pb", "new"));
    ::umask(previousMask);
    ASSERT_TRUE(written) << written.reason;
    EXPECT_EQ(modeOf("Archiv/a.pb"), 0764u);
    EXPECT_EQ(modeOf("Archiv/b.pb"), 0600u); // a new file as the umask says
}

TEST_F(Storage, ReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    writeFile("Archiv/a.pb", "old");
    ASSERT_EQ(::chown("Archiv/a.pb", 4321, 4322), 0);
    ASSERT_TRUE(writeWholeText("Archiv/a.pb", "new"));
    struct stat status {};
    ASSERT_EQ(::stat("Archiv/a.pb", &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
}

// Root may write any file; the program still leaves a file without write bits alone.
TEST_F(Storage, ReadOnlyFileIsNotWritten) {
    for (const mode_t mode : {0444, 0400, 0555, 0}) {
        writeFile("Archiv/a.pb", "old");
        setMode("Archiv/a.pb", mode);
        expectFailure(writeWholeText("Archiv/a.pb", "new"), systemText(EACCES));
        expectFailure(createEmptyFile("Archiv/a.pb"), systemText(EACCES));
        EXPECT_EQ(modeOf("Archiv/a.pb"), mode);
        EXPECT_EQ(readFileAnyMode("Archiv/a.pb"), "old") << std::oct << mode;
        std::filesystem::remove("Archiv/a.pb");
    }
}

TEST_F(Storage, FailedWriteLeavesTheOldContentWhole) {
    writeFile("Archiv/a.pb", "old content");
    StorageResult written;
    StorageResult created;
    {
        const FileSizeLimit limit(16);
        written = writeWholeText("Archiv/a.pb", std::string(100, 'n'));
        created = writeWholeText("Archiv/b.pb", std::string(100, 'n'));
    }
    expectFailure(written, systemText(EFBIG));
    expectFailure(created, systemText(EFBIG));
    EXPECT_EQ(readFile("Archiv/a.pb"), "old content");
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb")); // nor a half-written new file
}

TEST_F(Storage, WriteWholeTextFailsWhereNoFileCanBe) {
    std::filesystem::create_directories("Archiv/folder.pb");
    expectFailure(writeWholeText("Gone/a.pb", "x"), systemText(ENOENT));
    expectFailure(writeWholeText("Archiv/folder.pb", "x"), systemText(EISDIR));
    expectFailure(writeWholeText("", "x"), systemText(ENOENT));
    EXPECT_FALSE(exists("Gone"));
    EXPECT_THAT(namesIn("Archiv/folder.pb"), ElementsAre());
}

TEST_F(Storage, WriteThroughSymbolicLinkKeepsTheLink) {
    writeFile("Elsewhere/real.pb", "old");
    writeFile("Archiv/sub/x", "");
    std::filesystem::create_symlink("../Elsewhere/real.pb", "Archiv/direct.pb");
    std::filesystem::create_symlink("../direct.pb", "Archiv/sub/chained.pb");
    std::filesystem::create_symlink("../Elsewhere/later.pb", "Archiv/dangling.pb");

    ASSERT_TRUE(writeWholeText("Archiv/direct.pb", "one"));
    EXPECT_EQ(readFile("Elsewhere/real.pb"), "one");
    ASSERT_TRUE(writeWholeText("Archiv/sub/chained.pb", "two"));
    EXPECT_EQ(readFile("Elsewhere/real.pb"), "two");
    ASSERT_TRUE(writeWholeText("Archiv/dangling.pb", "three"));
    EXPECT_EQ(readFile("Elsewhere/later.pb"), "three");

    for (const char* link : {"Archiv/direct.pb", "Archiv/sub/chained.pb", "Archiv/dangling.pb"})
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    EXPECT_THAT(namesIn("Elsewhere"), ElementsAre("later.pb", "real.pb"));
}

TEST_F(Storage, LinkThatLoopsIsNotWritten) {
    std::filesystem::create_directory("Archiv");
    std::filesystem::create_symlink("b.pb", "Archiv/a.pb");
    std::filesystem::create_symlink("a.pb", "Archiv/b.pb");
    expectFailure(writeWholeText("Archiv/a.pb", "x"), systemText(ELOOP));
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb", "b.pb"));
}

TEST_F(Storage, CreateEmptyFileCreatesOrEmpties) {
    writeFile("Archiv/a.pb", "content");
    ASSERT_TRUE(createEmptyFile("Archiv/a.pb"));
    ASSERT_TRUE(createEmptyFile("Archiv/b.pb"));
    EXPECT_EQ(readFile("Archiv/a.pb"), "");
    EXPECT_EQ(readFile("Archiv/b.pb"), "");
}

TEST_F(Storage, CopyFileCreatesOrReplacesTheTarget) {
    std::string big(3'000'000, '\0');
    std::mt19937 random(7);
    for (char& c : big)
        c = static_cast<char>(random());
    writeFile("source.pb", big);
    setMode("source.pb", 0640);
    writeFile("Archiv/old.pb", std::string(4'000'000, 'o'));

    ASSERT_TRUE(copyFile("source.pb", "Archiv/new.pb"));
    ASSERT_TRUE(copyFile("source.pb", "Archiv/old.pb"));
    EXPECT_EQ(readFile("Archiv/new.pb"), big);
    EXPECT_EQ(readFile("Archiv/old.pb"), big);
    EXPECT_EQ(modeOf("Archiv/new.pb"), 0640u);
    EXPECT_EQ(modeOf("Archiv/old.pb"), 0640u);
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("new.pb", "old.pb"));
}

TEST_F(Storage, CopyFileDoesNotReplaceReadOnlyTarget) {
    writeFile("source.pb", "new");
    for (const mode_t mode : {0444, 0, 0550}) {
        writeFile("Archiv/a.pb", "old");
        setMode("Archiv/a.pb", mode);
        expectFailure(copyFile("source.pb", "Archiv/a.pb"), systemText(EACCES));
        EXPECT_EQ(readFileAnyMode("Archiv/a.pb"), "old") << std::oct << mode;
        std::filesystem::remove("Archiv/a.pb");
    }
}

TEST_F(Storage, CopyOntoItselfLeavesTheFileWhole) {
    writeFile("Archiv/a.pb", "content");
    std::filesystem::create_hard_link("Archiv/a.pb", "Archiv/hard.pb");
    std::filesystem::create_symlink("a.pb", "Archiv/soft.pb");
    const std::string absolute = (std::filesystem::current_path() / "Archiv/a.pb").string();
    for (const std::string& target :
         {"Archiv/a.pb"s, "Archiv/./a.pb"s, absolute, "Archiv/hard.pb"s, "Archiv/soft.pb"s}) {
        expectFailure(copyFile("Archiv/a.pb", target), "Source and target are the same file");
        EXPECT_EQ(readFile("Archiv/a.pb"), "content") << target;
    }
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb", "hard.pb", "soft.pb"));
}

TEST_F(Storage, CopyFileFailsWithoutTouchingTheTarget) {
    writeFile("Archiv/a.pb", "old");
    std::filesystem::create_directory("folder.pb");
    ASSERT_EQ(::mkfifo("pipe.pb", 0666), 0);
    const struct {
        std::string source;
        std::string target;
        std::string reason;
    } cases[] = {
        {"missing.pb", "Archiv/a.pb", systemText(ENOENT)},
        {"folder.pb", "Archiv/a.pb", systemText(EISDIR)},
        {"pipe.pb", "Archiv/a.pb", "Not a regular file"}, // refused, not waited on
        {"Archiv/a.pb", "Gone/a.pb", systemText(ENOENT)}, // no folder is created
        {"Archiv/a.pb", "folder.pb", systemText(EISDIR)},
    };
    for (const auto& c : cases) {
        expectFailure(copyFile(c.source, c.target), c.reason);
        EXPECT_EQ(readFile("Archiv/a.pb"), "old") << c.source << " to " << c.target;
    }
    EXPECT_FALSE(exists("Gone"));
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
    EXPECT_THAT(namesIn("folder.pb"), ElementsAre());
}

TEST_F(Storage, FailedCopyLeavesTheTargetWhole) {
    writeFile("source.pb", std::string(100, 's'));
    writeFile("Archiv/a.pb", "old");
    StorageResult replaced;
    StorageResult created;
    {
        const FileSizeLimit limit(16);
        replaced = copyFile("source.pb", "Archiv/a.pb");
        created = copyFile("source.pb", "Archiv/b.pb");
    }
    expectFailure(replaced, systemText(EFBIG));
    expectFailure(created, systemText(EFBIG));
    EXPECT_EQ(readFile("Archiv/a.pb"), "old");
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
}

// What has to wait until a write cannot fail any more (the ".backup" copy) is asked only once the
// new content is on disk: a flush that fails asks nothing and replaces nothing.
TEST_F(Storage, NothingIsAskedBeforeTheContentIsOnDisk) {
    writeFile("source.pb", "new");
    const struct {
        const char* operation;
        std::function<StorageResult(const BeforeReplacing&)> replace;
    } cases[] = {
        {"write",
         [](const BeforeReplacing& ask) { return writeWholeText("Archiv/a.pb", "new", ask); }},
        {"copy",
         [](const BeforeReplacing& ask) { return copyFile("source.pb", "Archiv/a.pb", ask); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        writeFile("Archiv/a.pb", "old");
        bool asked = false;
        StorageResult result;
        {
            const FailingFlush failing(EIO);
            result = c.replace([&asked] {
                asked = true;
                return true;
            });
        }
        expectFailure(result, systemText(EIO));
        EXPECT_FALSE(asked);
        EXPECT_EQ(readFile("Archiv/a.pb"), "old");
        EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
    }
}

// The two ways a source is copied: loaded into the archive, and with the archive's backup.
struct CopyOperation {
    const char* operation;
    StorageResult (*copy)();
    const char* copied;
};
const CopyOperation COPY_OPERATIONS[] = {
    {"copy", [] { return copyFile("Archiv/a.pb", "copy.pb"); }, "copy.pb"},
    {"backup",
     [] {
         return backupArchive(Moment{2010, 8, 8, 7, 5, 0});
     },
     "Backup (08-08-2010 07-05)/a.pb"},
};

// A source that another program rewrites in place while it is copied gives a copy of one whole
// version, for a file loaded and for the archive's backup alike, never the start of the one and
// the rest of the other.
TEST_F(Storage, SourceRewrittenWhileCopiedGivesOneWholeVersion) {
    for (const CopyOperation& c : COPY_OPERATIONS) {
        SCOPED_TRACE(c.operation);
        writeFile("Archiv/a.pb", "first version");
        whileCopying = [] { writeFile("Archiv/a.pb", "second version, longer"); };
        const StorageResult result = c.copy();
        whileCopying = {};
        EXPECT_TRUE(result.ok) << result.reason;
        EXPECT_EQ(readFile(c.copied), "second version, longer");
    }
}

// Another program that writes a source in place in several steps leaves it cut short between
// them, unchanged meanwhile: a copy waits for it to close the file, for a file loaded and for the
// archive's backup alike, and fails rather than keep the start of a version.
TEST_F(Storage, SourceStillBeingWrittenIsCopiedOnlyOnceWritten) {
    for (const CopyOperation& operation : COPY_OPERATIONS) {
        for (const bool finishes : {true, false}) {
            SCOPED_TRACE(std::string(operation.operation) + (finishes ? ", finishes" : ", stays"));
            writeFile("Archiv/a.pb", "old version");
            const int writer = ::open("Archiv/a.pb", O_WRONLY | O_TRUNC);
            ASSERT_GE(writer, 0);
            ASSERT_EQ(::write(writer, "first half, ", 12), 12);
            std::thread rest([&] {
                if (!finishes)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_EQ(::write(writer, "second half", 11), 11);
                ::close(writer);
            });
            const StorageResult result = operation.copy();
            rest.join();
            if (finishes) {
                EXPECT_TRUE(result.ok) << result.reason;
                EXPECT_EQ(readFile(operation.copied), "first half, second half");
            } else {
                ::close(writer);
                EXPECT_FALSE(result.ok);
                EXPECT_THAT(result.reason, testing::HasSubstr("Still being written"));
                EXPECT_FALSE(exists(operation.copied));
            }
            std::filesystem::remove_all("copy.pb");
            std::filesystem::remove_all("Backup (08-08-2010 07-05)");
            std::filesystem::remove_all("Backup (08-08-2010 07-05) unvollständig");
        }
    }
}

TEST_F(Storage, CopyFileOntoLinkWritesTheFileItNames) {
    writeFile("source.pb", "new");
    writeFile("Elsewhere/real.pb", "old");
    std::filesystem::create_directory("Archiv");
    std::filesystem::create_symlink("../Elsewhere/real.pb", "Archiv/a.pb");
    ASSERT_TRUE(copyFile("source.pb", "Archiv/a.pb"));
    EXPECT_TRUE(std::filesystem::is_symlink("Archiv/a.pb"));
    EXPECT_EQ(readFile("Elsewhere/real.pb"), "new");
}

TEST_F(Storage, BackupCopyKeepsOneGeneration) {
    writeFile("Archiv/a.pb", "first");
    ASSERT_TRUE(makeBackupCopy("Archiv/a.pb"));
    EXPECT_EQ(readFile("Archiv/a.pb.backup"), "first");
    writeFile("Archiv/a.pb", "second");
    ASSERT_TRUE(makeBackupCopy("Archiv/a.pb"));
    EXPECT_EQ(readFile("Archiv/a.pb.backup"), "second");
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb", "a.pb.backup"));
}

TEST_F(Storage, DeleteFileRemovesOnlyWhatMayGo) {
    writeFile("Archiv/a.pb", "x");
    writeFile("Archiv/locked.pb", "x");
    setMode("Archiv/locked.pb", 0444);
    std::filesystem::create_directory("Archiv/folder.pb");
    std::filesystem::create_symlink("locked.pb", "Archiv/link.pb");

    EXPECT_TRUE(deleteFile("Archiv/a.pb"));
    EXPECT_TRUE(deleteFile("Archiv/link.pb")); // the link goes, the file it names stays
    expectFailure(deleteFile("Archiv/locked.pb"), systemText(EACCES));
    expectFailure(deleteFile("Archiv/folder.pb"), systemText(EISDIR));
    expectFailure(deleteFile("Archiv/missing.pb"), systemText(ENOENT));
    expectFailure(deleteFile(""), systemText(ENOENT));
    EXPECT_THAT(namesIn("Archiv"), ElementsAre("folder.pb", "locked.pb"));
}

// A process killed in the middle of a write leaves neither a part of the file under its name
// nor a file of its own that the list, the archive or a backup would carry. The kill comes from
// the file size limit itself (SIGXFSZ), exactly when the write passes it.
TEST_F(Storage, KilledWriteLeavesNothingBehind) {
    const std::string big(100'000, 'n');
    writeFile("source.pb", big);
    const struct {
        const char* what;
        StorageResult (*write)(const std::string&);
    } cases[] = {
        {"new file",
         [](const std::string& bytes) { return writeWholeText("Archiv/new.pb", bytes); }},
        {"replaced file",
         [](const std::string& bytes) { return writeWholeText("Archiv/a.pb", bytes); }},
        {"new copy", [](const std::string&) { return copyFile("source.pb", "Archiv/copy.pb"); }},
        {"replacing copy", [](const std::string&) { return copyFile("source.pb", "Archiv/a.pb"); }},
        {"backup copy", [](const std::string&) { return makeBackupCopy("source.pb"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Archiv/a.pb", "old");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            [[maybe_unused]] const StorageResult ignored = c.write(big); // never returns
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        EXPECT_THAT(namesIn("Archiv"), ElementsAre("a.pb"));
        EXPECT_EQ(readFile("Archiv/a.pb"), "old");
        EXPECT_THAT(namesIn("."), ElementsAre("Archiv", "source.pb"));
    }
}

// The program's own ".backup" copy replaces an older one of any permission, and a link of that
// name is replaced itself.
TEST_F(Storage, BackupCopyReplacesReadOnlyCopiesAndLinks) {
    writeFile("Archiv/r.pb", "new");
    writeFile("Archiv/r.pb.backup", "stale");
    setMode("Archiv/r.pb.backup", 0444);
    writeFile("Archiv/l.pb", "new");
    writeFile("Elsewhere/real", "not the archive's");
    std::filesystem::create_symlink("../Elsewhere/real", "Archiv/l.pb.backup");
    for (const std::string path : {"Archiv/r.pb", "Archiv/l.pb"}) {
        const StorageResult copied = makeBackupCopy(path);
        EXPECT_TRUE(copied) << copied.reason;
        EXPECT_EQ(readFile(path + ".backup"), "new") << path;
        EXPECT_FALSE(std::filesystem::is_symlink(path + ".backup")) << path;
    }
    EXPECT_EQ(readFile("Elsewhere/real"), "not the archive's");
}

TEST_F(Storage, UnreadableFileGivesNoEditorText) {
    writeFile("Archiv/a.pb", "content");
    setMode("Archiv/a.pb", 0);
    expectAsNormalUser([] { EXPECT_EQ(readEditorText("Archiv/a.pb"), std::nullopt); });
    EXPECT_EQ(readEditorText("Archiv/missing.pb"), std::nullopt);
}

// A normal user lacks the capability that names an unnamed file directly; the write must reach
// its name all the same.
TEST_F(Storage, NormalUserWritesAndReplacesFiles) {
    writeFile("Archiv/old.pb", "old");
    setMode("Archiv", 0777);
    setMode("Archiv/old.pb", 0666);
    expectAsNormalUser([] {
        const StorageResult created = writeWholeText("Archiv/new.pb", "new");
        EXPECT_TRUE(created) << created.reason;
        const StorageResult replaced = writeWholeText("Archiv/old.pb", "replaced");
        EXPECT_TRUE(replaced) << replaced.reason;
        EXPECT_EQ(readFile("Archiv/new.pb"), "new");
        EXPECT_EQ(readFile("Archiv/old.pb"), "replaced");
        EXPECT_THAT(namesIn("Archiv"), ElementsAre("new.pb", "old.pb"));
    });
}

} // namespace
} // namespace quelltruhe
