// The search against a small archive: both encodings, every line end, matches at the start and
// the end of lines, letter case, whole words, regular expressions, file names.

#include "search/ArchiveSearch.h"

#include "highlight/ArchiveLocation.h"
#include "highlight/LinePadding.h"
#include "search/ArchiveFiles.h"
#include "tests/support/TempFolder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace quelltruhe {
namespace {

using namespace std::string_literals;

const std::string longPrefix(100, 'a');

// Line ends on purpose: CR LF after line 1, CR after 2, LF after 3, a zero byte after 4.
const std::string utf8WithMark = "\xEF\xBB\xBF"
                                 "Größe\r\nx = ärger\rEnde\nmid\0Größe$ Wert#\r\n"s;
// "größe" and "ÄRGER" in Windows-1252.
const std::string windows1252 = "gr\xF6\xDF"
                                "e\nx \xC4RGER\r\n";
const std::string greek = "Σίσυφος ΣΊΣΥΦΟΣ\nkelvin \u212A\n";
// Long lines take the vectorised scan; "ſ" folds to "s" but is two bytes long.
const std::string longLines = longPrefix + "Größe" + std::string(50, 'b') + "GRÖẞE\n" + longPrefix +
                              " fenſter FENSTER fenster\n";
const std::string longWindows1252 = longPrefix + "gr\xF6\xDF" + "e" + std::string(40, 'b') + "\n";

class ArchiveSearch : public testing::Test {
  protected:
    void SetUp() override {
        m_folder.write("Archiv/a.pb", utf8WithMark);
        m_folder.write("Archiv/b.pbi", windows1252);
        m_folder.write("Archiv/Sub/.hidden.PB", "x\r\n\r\nGröße");
        m_folder.write("Archiv/Sub/greek.pb", greek);
        m_folder.write("Archiv/long.pb", longLines);
        m_folder.write("Archiv/long1252.pb", longWindows1252);
        // Never searched: a backup copy, a dated backup folder, another file type.
        m_folder.write("Archiv/a.pb.backup", "Größe ärger");
        m_folder.write("Archiv/Backup (01-02-2026 10-30)/c.pb", "Größe ärger");
        m_folder.write("Archiv/notes.txt", "Größe ärger");
    }

    // Every match as "path:line:column:length".
    std::vector<std::string> search(const SearchQuery& query, unsigned threads = 4) {
        const CompiledQuery compiled = CompiledQuery::compile(query);
        EXPECT_TRUE(compiled.valid()) << compiled.error();
        std::vector<std::string> files;
        std::error_code error;
        EXPECT_TRUE(listArchiveFiles(ARCHIVE_PATTERN, files, error)) << error.message();
        std::vector<std::string> found;
        const SearchSummary summary = searchFiles(
            compiled, files,
            [&](const std::vector<FileMatches>& matched) {
                for (const FileMatches& file : matched)
                    for (const SearchMatch& m : file.matches)
                        found.push_back(std::string(file.path) + ":" + std::to_string(m.line) +
                                        ":" + std::to_string(m.column) + ":" +
                                        std::to_string(m.length));
            },
            {{}, threads, {}});
        EXPECT_FALSE(summary.cancelled);
        EXPECT_TRUE(summary.unreadable.empty());
        return found;
    }

    TempFolder m_folder{TempFolder::Enter::Yes};
};

SearchQuery literal(std::string text) {
    return {std::move(text), false, false, false, false};
}

struct Case {
    const char* what;
    SearchQuery query;
    std::vector<std::string> expected;
};

TEST_F(ArchiveSearch, FindsWhatEachQueryAsks) {
    const auto caseSensitive = [](SearchQuery q) { return q.matchCase = true, q; };
    const auto word = [](SearchQuery q) { return q.wholeWord = true, q; };
    const auto expression = [](SearchQuery q) { return q.regularExpression = true, q; };
    const auto names = [](SearchQuery q) { return q.namesOnly = true, q; };
    const std::vector<Case> cases = {
        {"simple folding: no \"ß\" is \"ss\"", literal("GRÖSSE"), {}},
        {"ignoring case by simple folding, in UTF-8 with and without mark and in Windows-1252",
         literal("größe"),
         {"Archiv/Sub/.hidden.PB:3:1:5", "Archiv/a.pb:1:1:5", "Archiv/a.pb:5:1:5",
          "Archiv/b.pbi:1:1:5", "Archiv/long.pb:1:101:5", "Archiv/long.pb:1:156:5",
          "Archiv/long1252.pb:1:101:5"}},
        {"capitals find small letters",
         literal("ÄRGER"),
         {"Archiv/a.pb:2:5:5", "Archiv/b.pbi:2:3:5"}},
        {"match case", caseSensitive(literal("ärger")), {"Archiv/a.pb:2:5:5"}},
        {"match case, capitals", caseSensitive(literal("GRÖẞE")), {"Archiv/long.pb:1:156:5"}},
        {"line after a CR, at the end of the file after LF",
         literal("ende"),
         {"Archiv/a.pb:3:1:4"}},
        {"line before a zero byte", literal("mid"), {"Archiv/a.pb:4:1:3"}},
        {"no match over a line end", literal("ende\nmid"), {}},
        {"end of a line", literal("wert#"), {"Archiv/a.pb:5:8:5"}},
        {"whole word: \"$\" belongs to the word",
         word(literal("Größe")),
         {"Archiv/Sub/.hidden.PB:3:1:5", "Archiv/a.pb:1:1:5", "Archiv/b.pbi:1:1:5"}},
        {"whole word with \"$\"", word(literal("größe$")), {"Archiv/a.pb:5:1:6"}},
        {"whole word: \"#\" belongs to the word", word(literal("Wert")), {}},
        {"whole word: letters of other scripts are word characters", word(literal("σίσυφο")), {}},
        {"two matches on a line; final sigma folds as sigma",
         literal("σίσυφος"),
         {"Archiv/Sub/greek.pb:1:1:7", "Archiv/Sub/greek.pb:1:9:7"}},
        {"the Kelvin sign is a k",
         literal("K"),
         {"Archiv/Sub/greek.pb:2:1:1", "Archiv/Sub/greek.pb:2:8:1"}},
        {"a long s is an s, whatever its width",
         literal("FENSTER"),
         {"Archiv/long.pb:2:102:7", "Archiv/long.pb:2:110:7", "Archiv/long.pb:2:118:7"}},
        {"match case: one of the three",
         caseSensitive(literal("FENSTER")),
         {"Archiv/long.pb:2:110:7"}},
        {"empty query", literal(""), {}},
        {"expression at the start of lines",
         expression(literal("^x")),
         {"Archiv/Sub/.hidden.PB:1:1:1", "Archiv/a.pb:2:1:1", "Archiv/b.pbi:2:1:1"}},
        {"expression at the end of lines, ignoring case, in Windows-1252",
         expression(literal("r$")),
         {"Archiv/a.pb:2:9:1", "Archiv/b.pbi:2:7:1", "Archiv/long.pb:2:124:1"}},
        {"empty lines only where the file has them, not inside CR LF",
         expression(literal("^$")),
         {"Archiv/Sub/.hidden.PB:2:1:0"}},
        {"\"\\s\" never takes a line end", expression(literal("ende\\smid")), {}},
        {"expression over non-ASCII characters in both encodings",
         word(expression(literal("gr.ße"))),
         {"Archiv/Sub/.hidden.PB:3:1:5", "Archiv/a.pb:1:1:5", "Archiv/b.pbi:1:1:5"}},
        {"match case in an expression",
         caseSensitive(expression(literal("Ä.GER"))),
         {"Archiv/b.pbi:2:3:5"}},
        {"names, ignoring case", names(literal("B.PBI")), {"Archiv/b.pbi:0:1:5"}},
        {"names: hidden files too, not folder names",
         names(literal("hid")),
         {"Archiv/Sub/.hidden.PB:0:2:3"}},
        {"names by expression",
         names(expression(literal("^l.*\\.pb$"))),
         {"Archiv/long.pb:0:1:7", "Archiv/long1252.pb:0:1:11"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search(c.query), c.expected) << c.what;
    }
}

TEST_F(ArchiveSearch, GivesEachMatchItsLineInUtf8) {
    std::vector<std::string> texts;
    (void)searchFiles(CompiledQuery::compile(literal("r")),
                      {"Archiv/a.pb", "Archiv/b.pbi", "Archiv/Sub/greek.pb"},
                      [&](const std::vector<FileMatches>& files) {
                          for (const FileMatches& file : files)
                              for (const SearchMatch& match : file.matches)
                                  texts.emplace_back(file.textOf(match));
                      }); // nothing is unreadable here
    EXPECT_EQ(texts, (std::vector<std::string>{"Größe", "x = ärger", "x = ärger", "Größe$ Wert#",
                                               "Größe$ Wert#", "größe", "x ÄRGER", "x ÄRGER"}));
}

TEST_F(ArchiveSearch, OneThreadFindsTheSameAsMany) {
    EXPECT_EQ(search(literal("e"), 1), search(literal("e"), 7));
}

TEST(ArchiveSearchQuery, AnInvalidExpressionSaysWhy) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a(", "missing ): a("},
        {"[z-a]", "invalid character class range: z-a"},
        {"x{2,1}", "invalid repetition size: {2,1}"},
        {"a**", "bad repetition operator: **"},
    };
    for (const auto& [pattern, reason] : cases) {
        SearchQuery query = literal(pattern);
        query.regularExpression = true;
        const CompiledQuery compiled = CompiledQuery::compile(query);
        EXPECT_FALSE(compiled.valid()) << pattern;
        EXPECT_EQ(compiled.error(), reason);
    }
}

TEST_F(ArchiveSearch, StopsWhenAskedAndSaysSo) {
    std::vector<std::string> files(1000, "Archiv/long.pb");
    std::stop_source stop;
    std::size_t batches = 0;
    const SearchSummary summary = searchFiles(CompiledQuery::compile(literal("größe")), files,
                                              [&](const std::vector<FileMatches>&) {
                                                  ++batches;
                                                  stop.request_stop();
                                              },
                                              {stop.get_token(), 4, {}});
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(batches, 1u);
}

// Output into a pipe that is read slowly: the search waits for its receiver rather than going on
// through the archive, the results of every file after it held in memory.
TEST_F(ArchiveSearch, ASlowReceiverHoldsTheSearchBack) {
    const std::vector<std::string> files(2000, "Archiv/a.pb");
    constexpr unsigned threads = 2;
    std::atomic<std::size_t> searched = 0;
    std::size_t aheadWhileReceiving = 0;
    bool first = true;
    SearchOptions options{{}, threads, [&](FileMatches&) { ++searched; }};
    const SearchSummary summary = searchFiles(
        CompiledQuery::compile(literal("größe")), files,
        [&](const std::vector<FileMatches>& batch) {
            if (!std::exchange(first, false))
                return;
            // Time enough to search every file, were nothing holding the search back.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            aheadWhileReceiving = searched - batch.size();
        },
        options);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(searched, files.size());
    EXPECT_LE(aheadWhileReceiving, SEARCH_FILES_AHEAD_PER_THREAD * threads);
}

// A file of several search pieces: each line begins "Zeile N " with its own number N, is filled
// to varying lengths, and ends by CR LF, CR, LF or a zero byte in turn; a CR LF stands across the
// first piece's end. Its first line holds a UTF-8 "ä" and its last line, without a line end, a
// Windows-1252 one, which makes the whole file Windows-1252.
std::string numberedLines(std::size_t count) {
    const char* const ends[] = {"\r\n", "\r", "\n"};
    std::string text;
    bool acrossPieceEnd = false;
    for (std::size_t line = 1; line <= count; ++line) {
        std::string content = "Zeile " + std::to_string(line) + " ";
        std::string end = line % 4 == 0 ? std::string(1, '\0') : ends[line % 4 - 1];
        if (line == 1)
            content += "\xC3\xA4";
        if (line == count) {
            content += "\xE4";
            end.clear();
        } else if (!acrossPieceEnd && text.size() + 400 > SEARCH_PIECE_SIZE - 1) {
            content.resize(SEARCH_PIECE_SIZE - 1 - text.size(), 'x');
            end = "\r\n";
            acrossPieceEnd = true;
        } else {
            content.append(200 + line % 97, 'x');
        }
        text += content + end;
    }
    return text;
}

// The pieces of a large file give the matches of the whole: every line once, with its number,
// none lost or doubled where a piece ends, the encoding the whole file's.
TEST(ArchiveSearchPieces, LargeFileIsSearchedAsAWhole) {
    const TempFolder folder;
    const std::size_t count = 9000;
    const std::string text = numberedLines(count);
    ASSERT_GT(text.size(), 2 * SEARCH_PIECE_SIZE);
    const std::string path = folder.write("large.pb", text);
    // Each match as "line:column:length"; each line's text is checked to be the one numbered so.
    const auto search = [&](const char* pattern, bool expression) {
        SearchQuery query = literal(pattern);
        query.regularExpression = expression;
        std::vector<std::string> found;
        (void)searchFiles(
            CompiledQuery::compile(query), {path}, [&](const std::vector<FileMatches>& files) {
                for (const FileMatches& file : files) {
                    for (const SearchMatch& m : file.matches) {
                        EXPECT_TRUE(
                            file.textOf(m).starts_with("Zeile " + std::to_string(m.line) + " "));
                        found.push_back(std::to_string(m.line) + ":" + std::to_string(m.column) +
                                        ":" + std::to_string(m.length));
                    }
                }
            }); // the file is readable
        return found;
    };
    for (const auto& [pattern, expression] :
         {std::pair{"zeile", false}, {"^Zeile", true}, {"$", true}}) {
        SCOPED_TRACE(pattern);
        const std::vector<std::string> found = search(pattern, expression);
        ASSERT_EQ(found.size(), count);
        for (std::size_t line = 1; line <= count; ++line)
            ASSERT_TRUE(found[line - 1].starts_with(std::to_string(line) + ":")) << found[line - 1];
    }
    EXPECT_EQ(search("^$", true), std::vector<std::string>{});
    EXPECT_EQ(search("ä", false), std::vector<std::string>{std::to_string(count) + ":12:1"});
    // The text's own beginning and end, which a piece's ends are not.
    const struct {
        const char* pattern;
        std::vector<std::string> found;
    } ends[] = {
        {"\\AZeile", {"1:1:5"}},
        {"(?-m)^Zeile", {"1:1:5"}},
        {"(?-im)^Zeile", {"1:1:5"}},
        {".\\z", {std::to_string(count) + ":12:1"}},
        {"(?-m:.$)", {std::to_string(count) + ":12:1"}},
        {"(?s-m:.$)", {std::to_string(count) + ":12:1"}},
    };
    for (const auto& end : ends)
        EXPECT_EQ(search(end.pattern, true), end.found) << end.pattern;
}

// A file gives its first matches up to the limit, also from one long line, which is a single
// piece, and from a file of several pieces.
TEST(ArchiveSearchPieces, AFileGivesItsFirstMatchesUpToTheLimit) {
    const TempFolder folder;
    std::string longLine;
    for (int i = 0; i < 300000; ++i)
        longLine += "Zeile";
    ASSERT_GT(longLine.size(), SEARCH_PIECE_SIZE);
    const std::size_t limit = 5000; // more than the first piece of the numbered lines holds
    const struct {
        const char* what;
        std::string path;
        std::string lastMatch; // "line:column"
    } files[] = {
        {"one long line", folder.write("long.pb", longLine), "1:" + std::to_string(5 * limit - 4)},
        {"several pieces", folder.write("large.pb", numberedLines(9000)),
         std::to_string(limit) + ":1"},
    };
    for (const auto& file : files) {
        for (const bool expression : {false, true}) {
            SCOPED_TRACE(std::string(file.what) + (expression ? ", expression" : ", literal"));
            SearchQuery query = literal(expression ? "Z[e]ile" : "zeile");
            query.regularExpression = expression;
            std::vector<std::string> found;
            (void)searchFiles(CompiledQuery::compile(query), {file.path},
                              [&](const std::vector<FileMatches>& matched) {
                                  for (const SearchMatch& m : matched.at(0).matches)
                                      found.push_back(std::to_string(m.line) + ":" +
                                                      std::to_string(m.column));
                              },
                              {{}, 0, {}, limit}); // the file is readable
            ASSERT_EQ(found.size(), limit);
            EXPECT_EQ(found.front(), "1:1");
            EXPECT_EQ(found.back(), file.lastMatch);
        }
    }
}

// A stop request is followed within a file, after the piece being searched.
TEST(ArchiveSearchPieces, StopEndsAFileAfterItsFirstPiece) {
    const std::size_t count = 9000;
    std::string text = numberedLines(count);
    const std::size_t size = text.size();
    text.append(linePadding, '\0');
    const CompiledQuery query = CompiledQuery::compile(literal("zeile"));
    MatchScratch scratch;
    std::stop_source stop;
    stop.request_stop();
    FileMatches file;
    collectMatches("Archiv/large.pb", std::string_view(text).substr(0, size), query, scratch, file,
                   stop.get_token());
    ASSERT_FALSE(file.matches.empty());
    EXPECT_LT(file.matches.back().line, static_cast<int>(count / 2));
}

// Put in a listed file's place by another program: a pipe without a writer would hold the search
// up for good, and /dev/zero would fill the memory.
TEST_F(ArchiveSearch, ReportsWhatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo("Archiv/pipe.pb", 0600), 0);
    std::size_t delivered = 0;
    const SearchSummary summary = searchFiles(CompiledQuery::compile(literal("x")),
                                              {"Archiv/pipe.pb", "/dev/zero", "Archiv/a.pb"},
                                              [&](const std::vector<FileMatches>& files) {
                                                  for (const FileMatches& file : files)
                                                      delivered += file.matches.size();
                                              });
    ASSERT_EQ(summary.unreadable.size(), 2u);
    for (const auto& unreadable : summary.unreadable)
        EXPECT_EQ(unreadable.error, std::errc::invalid_argument) << unreadable.path;
    EXPECT_EQ(delivered, 1u);
}

TEST_F(ArchiveSearch, ReportsAFileThatCannotBeRead) {
    std::size_t delivered = 0;
    const SearchSummary summary =
        searchFiles(CompiledQuery::compile(literal("x")), {"Archiv/missing.pb", "Archiv/a.pb"},
                    [&](const std::vector<FileMatches>& files) {
                        for (const FileMatches& file : files)
                            delivered += file.matches.size();
                    });
    ASSERT_EQ(summary.unreadable.size(), 1u);
    EXPECT_EQ(summary.unreadable[0].path, "Archiv/missing.pb");
    EXPECT_EQ(summary.unreadable[0].error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(delivered, 1u);
}

} // namespace
} // namespace quelltruhe
