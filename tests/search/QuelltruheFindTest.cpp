// quelltruhe-find run as a process in a fresh working folder per test.

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

// Checks the command-line contract of the search tool from outside: the exact text on both output
// streams and the exit status. A test writes files below Archiv in the fixture's folder, then
// calls run, which starts the program with that folder passed along, and compares the captured
// result. Status 0 stands for matches or requested help, 1 for a search without matches, and 2 for
// an error, even if matches were printed. Files must be written before the run that is to find
// them.
class QuelltruheFind : public testing::Test {
  protected:
    ToolRun run(std::vector<std::string> arguments, RunAs as = RunAs::Caller) const {
        return runTool(QUELLTRUHE_BINARY_DIR "/quelltruhe-find", std::move(arguments),
                       m_folder.path(), as);
    }

    TempFolder m_folder;
};

TEST_F(QuelltruheFind, PrintsEachMatchInOrderAndSucceeds) {
    m_folder.write("Archiv/b.pb", "Debug \"größe\"\r\nx = 1 ; Größe\r\n");
    // Windows-1252 bytes, which the tool prints as UTF-8. The literal is split because the hex
    // escape would otherwise take the "e" as another digit.
    m_folder.write("Archiv/a/z.pbi", "gr\xF6\xDF"
                                     "e\n");
    const ToolRun result = run({"GRÖßE"});
    // Order follows the path, not the order of writing. Columns count characters from 1: seven
    // precede the match in Debug "größe", so it is at 8.
    EXPECT_EQ(result.out, "Archiv/a/z.pbi:1:1:größe\n"
                          "Archiv/b.pb:1:8:Debug \"größe\"\n"
                          "Archiv/b.pb:2:9:x = 1 ; Größe\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(QuelltruheFind, TakesTheOptions) {
    m_folder.write("Archiv/a.pb", "Größe größe größer\n");
    m_folder.write("Archiv/Größe.pb", "");
    // The words start at columns 1, 7 and 13. "GRÖSSE" finds no name because ß does not match SS,
    // and "--" lets an expression begin with a hyphen; its r$ matches the last letter, at 13 + 5 =
    // 18.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-s", "größe"},
         "Archiv/a.pb:1:7:Größe größe größer\nArchiv/a.pb:1:13:Größe größe größer\n"},
        {{"-w", "größe"},
         "Archiv/a.pb:1:1:Größe größe größer\nArchiv/a.pb:1:7:Größe größe größer\n"},
        {{"-s", "-w", "-e", "g.öße"}, "Archiv/a.pb:1:7:Größe größe größer\n"},
        {{"--names", "GRÖSSE"}, ""},
        {{"--names", "größe"}, "Archiv/Größe.pb\n"},
        {{"-e", "--", "-x|r$"}, "Archiv/a.pb:1:18:Größe größe größer\n"},
    };
    for (const auto& [arguments, out] : cases)
        EXPECT_EQ(run(arguments).out, out) << arguments.back();
}

// A long line with many matches is printed once per match, several MB in all, and the files
// around it in their places.
TEST_F(QuelltruheFind, PrintsTheManyMatchesOfALongLine) {
    std::string line;
    for (int i = 0; i < 400; ++i)
        line += "Größe " + std::string(24, 'x') + ' ';
    m_folder.write("Archiv/a.pb", "größe\n");
    m_folder.write("Archiv/b.pb", "; " + line + "\r\nDebug 1\r\n");
    m_folder.write("Archiv/c.pb", "GRÖSSE größe\n");
    const ToolRun result = run({"größe"});
    EXPECT_EQ(result.status, 0);
    std::string expected = "Archiv/a.pb:1:1:größe\n";
    // Each repetition is 6 + 24 + 1 = 31 characters and "; " takes two, so matches are at 3, 34,
    // 65 and so on up to 12372.
    for (int i = 0; i < 400; ++i)
        expected += "Archiv/b.pb:1:" + std::to_string(3 + 31 * i) + ":; " + line + '\n';
    expected += "Archiv/c.pb:1:8:GRÖSSE größe\n";
    EXPECT_EQ(result.out.size(), expected.size());
    // Compared as a bool so that a failure does not print megabytes of text; the sizes above give
    // the first hint.
    EXPECT_TRUE(result.out == expected);
}

TEST_F(QuelltruheFind, ExitsWithOneWhenNothingIsFound) {
    m_folder.write("Archiv/a.pb", "x\n");
    const ToolRun result = run({"y"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST_F(QuelltruheFind, ExitsWithTwoAndSaysWhyOnAnError) {
    // Must come before the first write, while Archiv does not exist yet.
    EXPECT_EQ(run({"x"}).err, "quelltruhe-find: Archiv/: No such file or directory\n");
    EXPECT_EQ(run({"x"}).status, 2);
    m_folder.write("Archiv/a.pb", "x\n");
    const ToolRun bad = run({"-e", "(x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "quelltruhe-find: invalid regular expression: missing ): (x\n");
    const ToolRun usage = run({"-q", "x"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.err.starts_with("usage: quelltruhe-find")) << usage.err;
}

// Asked for, the usage is the answer: on standard output, with success.
TEST_F(QuelltruheFind, HelpGoesToStandardOutput) {
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: quelltruhe-find")) << help.out;
    EXPECT_EQ(help.err, "");
}

// A folder it cannot read too: a search that leaves files out must say so, also when it found
// nothing elsewhere.
TEST_F(QuelltruheFind, NamesAFileItCannotReadAndStillSearchesTheOthers) {
    m_folder.write("Archiv/a.pb", "x\n");
    const std::string secret = m_folder.write("Archiv/secret.pb", "x\n");
    m_folder.write("Archiv/zu/inner.pb", "x\n");
    ::chmod(secret.c_str(), 0);
    ::chmod((m_folder.path() / "Archiv/zu").c_str(), 0);
    fs::permissions(m_folder.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string unreadable = "quelltruhe-find: Archiv/secret.pb: Permission denied\n"
                                   "quelltruhe-find: Archiv/zu: Permission denied\n";
    // Run as a normal user because permission bits do not stop root from reading.
    const ToolRun result = run({"x"}, RunAs::NormalUser);
    EXPECT_EQ(result.out, "Archiv/a.pb:1:1:x\n");
    EXPECT_EQ(result.err, unreadable);
    EXPECT_EQ(result.status, 2);
    const ToolRun nothing = run({"y"}, RunAs::NormalUser);
    EXPECT_EQ(nothing.err, unreadable);
    // Without the unreadable entries this search would end with 1; the error takes precedence.
    EXPECT_EQ(nothing.status, 2);
    ::chmod((m_folder.path() / "Archiv/zu").c_str(), 0755);
}

} // namespace
} // namespace quelltruhe
