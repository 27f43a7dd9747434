#include "highlight/SourcePage.h"

#include "RandomLines.h"
#include "highlight/LineHighlighter.h"
#include "highlight/LineReader.h"
#include "highlight/Vocabulary.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> pageLines(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = page.find("\r\n"); end != std::string::npos; end = page.find("\r\n", start)) {
        lines.push_back(page.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(page.substr(start));
    return lines;
}

std::string differences(const fs::path& expectedFile, const std::string& actual) {
    const TempFolder folder;
    const std::string actualFile = folder.write("actual.html", actual);
    const std::string command = "diff -u '" + expectedFile.string() + "' '" + actualFile + "'";
    std::string output;
    if (FILE* diff = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, diff))
            output.append(buffer, got);
        ::pclose(diff);
    }
    return output;
}

std::vector<fs::path> goldenSources() {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(QUELLTRUHE_TEST_DATA)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".pb" || extension == ".pbi")
            sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Each source file in data/ has its expected page beside it; update-golden-pages in this folder
// rewrites them after an intended change.
TEST(SourcePage, GoldenPages) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::vector<fs::path> sources = goldenSources();
    ASSERT_FALSE(sources.empty());
    for (const fs::path& source : sources) {
        const fs::path expectedFile = source.string() + ".html";
        ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing";
        const std::string page = buildSourcePage(source.string(), vocabulary);
        EXPECT_TRUE(page == readFile(expectedFile)) << source.filename() << " differs:\n"
                                                    << differences(expectedFile, page);
    }
}

TEST(SourcePage, EmptyFileGivesTheFrameOnly) {
    const TempFolder folder;
    const std::vector<std::string> lines =
        pageLines(buildSourcePage(folder.write("Empty.pb", ""), Vocabulary::builtIn()));
    ASSERT_EQ(lines.size(), 47u);
    EXPECT_EQ(lines[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    EXPECT_EQ(lines[3], "    <title>Empty</title>");
    EXPECT_EQ(lines[43], "    <pre>");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 44, lines.end()),
              (std::vector<std::string>{"    </pre>", "  </body>", "</html>"}));
}

TEST(SourcePage, OneHighlightedLinePerSourceLine) {
    const TempFolder folder;
    const std::string path = folder.write("t.pb", "\t\r\nIf x\n\nEnd");
    const std::vector<std::string> lines = pageLines(buildSourcePage(path, Vocabulary::builtIn()));
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 44, lines.begin() + 48),
              (std::vector<std::string>{"    ", "<span class='keyword'>If</span> x", "",
                                        "<span class='keyword'>End</span>"}));
}

TEST(SourcePage, FileThatCannotBeReadGivesNoSourceLines) {
    const TempFolder folder;
    const Vocabulary vocabulary = Vocabulary::builtIn();
    for (const std::string& path : {(folder.path() / "gone.pb").string(), folder.path().string()}) {
        EXPECT_EQ(pageLines(buildSourcePage(path, vocabulary)).size(), 47u) << path;
        std::string page;
        std::error_code error;
        EXPECT_FALSE(buildSourcePage(path, vocabulary, page, error)) << path;
        EXPECT_TRUE(error) << path;
        EXPECT_EQ(page, buildSourcePage(path, vocabulary));
    }
}

// The text between the page's frame, which the builder makes from the file's read chunks, and
// the same lines from the line reader, each highlighted on its own.
std::string pageBody(const std::string& page) {
    const std::string start = "    <pre>\r\n";
    const std::size_t from = page.find(start) + start.size();
    return page.substr(from, page.rfind("    </pre>") - from);
}

std::string linesHighlightedOneByOne(const std::string& path, const Vocabulary& vocabulary) {
    std::string body;
    for (const std::string& line : readLines(path))
        body += highlightLine(line, vocabulary) + "\r\n";
    return body;
}

// Files larger than a read, so that lines cross where one read ends: a CR LF split there, lines
// longer than a read, zero bytes as line ends, and a last line without its end.
TEST(SourcePage, LinesAcrossReadsAsEachLineOnItsOwn) {
    const TempFolder folder;
    const Vocabulary vocabulary = vocabularyForRandomLines();
    RandomLines lines(vocabulary);
    const std::string ends[] = {"\r\n", "\n", "\r", std::string(1, '\0')};
    std::mt19937 random(5);
    std::string source;
    while (source.size() < 1'500'000) {
        std::string line = lines.next();
        if (random() % 4000 == 0)
            while (line.size() < 600'000)
                line += lines.next();
        source += line + ends[random() % 4];
    }
    std::vector<std::string> sources = {source, source + "If x", source + "\r"};
    for (int power = 10; power <= 20; ++power) {
        const std::size_t before = (std::size_t{1} << power) - 1;
        sources.push_back(std::string(before, 'x') + "\r\nIf y\r\n" + std::string(before, 'z'));
    }
    for (const std::string& bytes : sources) {
        const std::string path = folder.write("source.pb", bytes);
        const std::string page = buildSourcePage(path, vocabulary);
        ASSERT_TRUE(pageBody(page) == linesHighlightedOneByOne(path, vocabulary))
            << bytes.size() << " bytes";
    }
}

// A page handed out in pieces: its lines must not be cut or reordered where a piece ends, and a
// page of a few MB must come in many pieces rather than held whole.
TEST(SourcePage, PiecesMakeTheSamePage) {
    const TempFolder folder;
    const Vocabulary vocabulary = Vocabulary::builtIn();
    std::string source;
    for (int i = 0; i < 40000; ++i)
        source += "\tIf a<b : Debug \"x;y\" ; c & d\r\n#K_" + std::to_string(i) + "+1\n";
    for (const std::string& path : {folder.write("big.pb", source), folder.write("empty.pb", ""),
                                    (folder.path() / "gone.pb").string()}) {
        std::string joined;
        std::size_t pieces = 0;
        std::size_t largest = 0;
        std::error_code error;
        const bool complete = writeSourcePage(
            path, vocabulary,
            [&](std::string_view piece) {
                joined += piece;
                largest = std::max(largest, piece.size());
                ++pieces;
                return true;
            },
            error);
        std::string page;
        std::error_code pageError;
        EXPECT_EQ(complete, buildSourcePage(path, vocabulary, page, pageError)) << path;
        EXPECT_EQ(error, pageError) << path;
        EXPECT_TRUE(joined == page) << path;
        if (path.ends_with("big.pb")) {
            EXPECT_GT(pieces, 10u);
            EXPECT_LT(largest, page.size() / 10);
        }
    }
}

// A writer that fails stops the page: nothing more is handed out, and no read error is claimed.
TEST(SourcePage, RefusedPieceStopsThePage) {
    const TempFolder folder;
    const std::string path =
        folder.write("big.pb", std::string(400000, 'x') + "\n" + std::string(400000, 'y') + "\n");
    int calls = 0;
    std::error_code error;
    EXPECT_FALSE(writeSourcePage(
        path, Vocabulary::builtIn(),
        [&calls](std::string_view) {
            ++calls;
            return false;
        },
        error));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error);
}

TEST(SourcePage, Titles) {
    const struct {
        std::string path;
        std::string title;
    } cases[] = {
        {"Archiv/x.pbi", "x"},
        {"Archiv/a.b.pbi", "a.b"},  // only the last dot goes
        {"Archiv/README", "READM"}, // without an extension the last character goes
        {"Archiv/name.", "name"},
        // "\\" and double quotes are characters of a Linux file name.
        {"Archiv/sub\\Fenster.pb", "sub\\Fenster"},
        {"Archiv/a<b&c\"d'.pb", "a&lt;b&amp;c\"d'"},
        {"Archiv/.pb", ""},
        {"Archiv/", ""},
        {"a&b<c>.pb", "a&amp;b&lt;c&gt;"}, // escaped like the source text
        {"&amp;.pb", "&amp;amp;"},
        {"Tab\there 'q'.pb", "Tab\there 'q'"}, // nothing else is escaped
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageTitle(c.path), c.title) << c.path;
}

TEST(SourcePage, TitleOfAFileNameWithMarkupIsEscaped) {
    const TempFolder folder;
    const std::string path = folder.write("<b>&co.pb", "x");
    EXPECT_EQ(pageLines(buildSourcePage(path, Vocabulary::builtIn()))[3],
              "    <title>&lt;b&gt;&amp;co</title>");
}

TEST(SourcePage, BlankPage) {
    EXPECT_EQ(buildBlankPage(), "<html>\r\n<head>\r\n<title>Quelltruhe 1.30</title>\r\n</head>\r\n"
                                "<body style ='background-color:#FFFFB4;'>\r\n</body>\r\n</html>");
}

} // namespace
} // namespace quelltruhe
