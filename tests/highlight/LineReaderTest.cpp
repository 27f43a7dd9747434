#include "highlight/LineReader.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quelltruhe {
namespace {

using Lines = std::vector<std::string>;

struct ReaderCase {
    std::string bytes;
    Lines expected;
};

TEST(LineReader, LineEnds) {
    using namespace std::string_literals;
    const ReaderCase cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\n", {"a"}},
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\0b"s, {"a", "b"}},
        {"", {}},
        {"a\r", {"a"}}, // a lone CR as the last byte ends the last line
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\r", {"", ""}},
        {"a\r\0b"s, {"a", "", "b"}}, // only an LF joins a CR
        {"\xEF\xBB\xBFx\ty", {"\xEF\xBB\xBFx\ty"}},
    };
    const TempFolder folder;
    for (const ReaderCase& c : cases) {
        const std::string path = folder.write("source.pb", c.bytes);
        EXPECT_EQ(readLines(path), c.expected) << testing::PrintToString(c.bytes);
    }
}

// A CR as the last byte of one read and its LF as the first of the next are still one line end,
// and a line may span any number of reads.
TEST(LineReader, CarriageReturnAndLineFeedSplitAcrossReads) {
    const TempFolder folder;
    for (int power = 10; power <= 22; ++power) {
        const std::size_t before = (std::size_t{1} << power) - 1;
        const std::string path = folder.write("source.pb", std::string(before, 'x') + "\r\ny\r\n" +
                                                               std::string(before, 'z'));
        const Lines expected = {std::string(before, 'x'), "y", std::string(before, 'z')};
        EXPECT_EQ(readLines(path), expected) << "CR at offset " << before;
    }
}

// The line-end rules applied byte by byte, for comparing on long random files.
Lines splitByRule(const std::string& bytes) {
    Lines lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::string line;
        while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r' && bytes[at] != '\0')
            line += bytes[at++];
        if (at < bytes.size() && bytes[at++] == '\r' && at < bytes.size() && bytes[at] == '\n')
            ++at;
        lines.push_back(line);
    }
    return lines;
}

TEST(LineReader, LongRandomFileFollowsTheRules) {
    std::mt19937 random(7);
    std::string bytes;
    const std::string ends[] = {"\n", "\r", "\r\n", std::string(1, '\0')};
    while (bytes.size() < 3'000'000) {
        const bool longLine = random() % 50 == 0;
        bytes.append(random() % (longLine ? 400'000 : 4), 'a');
        bytes += ends[random() % 4];
    }
    const TempFolder folder;
    const std::string path = folder.write("source.pb", bytes);
    EXPECT_EQ(readLines(path), splitByRule(bytes));
}

// A pipe without a writer would hold the reader up for good, and /dev/zero never ends.
TEST(LineReader, FileThatCannotBeReadGivesNoLines) {
    const TempFolder folder;
    const std::string pipe = (folder.path() / "pipe.pb").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {(folder.path() / "missing.pb").string(), folder.path().string(),
                                    pipe, std::string("/dev/zero")}) {
        bool called = false;
        std::error_code error;
        EXPECT_FALSE(forEachLine(
            path, [&called](std::string_view) { called = true; }, error))
            << path;
        EXPECT_FALSE(called);
        EXPECT_TRUE(error) << path;
        EXPECT_TRUE(readLines(path).empty());
    }
}

TEST(LineReader, ReportsWhyAFileCannotBeRead) {
    const TempFolder folder;
    std::error_code error;
    forEachLine((folder.path() / "missing.pb").string(), [](std::string_view) {}, error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    forEachLine(
        folder.path().string(), [](std::string_view) {}, error);
    EXPECT_EQ(error, std::errc::is_a_directory);
    forEachLine(
        "/dev/zero", [](std::string_view) {}, error);
    EXPECT_EQ(error, std::errc::invalid_argument);
    EXPECT_TRUE(forEachLine(
        folder.write("a.pb", "a"), [](std::string_view) {}, error));
    EXPECT_FALSE(error);
}

} // namespace
} // namespace quelltruhe
