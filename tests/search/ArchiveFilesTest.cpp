// Which files a search covers.

#include "search/ArchiveFiles.h"

#include "highlight/ArchiveLocation.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

// The name decides what is listed: "pb" without a dot and "a.pb.backup" stay out, and a folder is
// skipped for a dated backup name, not for "Backup" alone.
TEST(ArchiveFiles, ListsTheSourcesOfEveryFolderInByteOrder) {
    const TempFolder folder(TempFolder::Enter::Yes);
    for (const char* name :
         {"Archiv/b.pb", "Archiv/A.PBI", "Archiv/.hidden.pb", "Archiv/x/y/deep.pb", "Archiv/x.pb",
          "Archiv/a.pb.backup", "Archiv/notes.txt", "Archiv/pb",
          "Archiv/Backup (24-12-2026 01-05)/copy.pb", "Archiv/Backup (alt)/kept.pb",
          "Elsewhere/outside.pb"})
        folder.write(name, "x");
    // A link's relative target is resolved from the folder holding the link, hence the "..". The
    // linked folder is not entered, while the linked file is listed under the link's own path.
    fs::create_directory_symlink("../Elsewhere", "Archiv/linked folder");
    fs::create_symlink("../Elsewhere/outside.pb", "Archiv/linked.pb");

    std::vector<std::string> files;
    std::error_code error;
    ASSERT_TRUE(listArchiveFiles(ARCHIVE_PATTERN, files, error));
    // Bytes compare as "." (0x2E), "/" (0x2F), capitals, small letters, so "x.pb" precedes
    // "x/y/deep.pb" and "Backup (alt)" precedes "b.pb".
    EXPECT_EQ(files, (std::vector<std::string>{
                         "Archiv/.hidden.pb", "Archiv/A.PBI", "Archiv/Backup (alt)/kept.pb",
                         "Archiv/b.pb", "Archiv/linked.pb", "Archiv/x.pb", "Archiv/x/y/deep.pb"}));
}

TEST(ArchiveFiles, SaysWhenTheArchiveIsMissing) {
    const TempFolder folder(TempFolder::Enter::Yes);
    std::vector<std::string> files;
    std::error_code error;
    EXPECT_FALSE(listArchiveFiles(ARCHIVE_PATTERN, files, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(ArchiveFiles, WildcardsIgnoreTheCaseOfLetters) {
    // A pattern must cover the whole name: "*" may take nothing, as in ".pb", but "?" takes
    // exactly one character, so "ab.pb" fails.
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"*.pb", "Test.PB", true},      {"*.pb", "Test.pbi", false}, {"*.pbi", "a.Pbi", true},
        {"*.pb", ".pb", true},          {"?.pb", "ab.pb", false},    {"a*b*c", "aXbYbc", true},
        {"*.pb", "x.pb.backup", false},
    };
    for (const auto& [pattern, name, matches] : cases)
        EXPECT_EQ(wildcardMatches(pattern, name), matches) << pattern << " " << name;
}

} // namespace
} // namespace quelltruhe
