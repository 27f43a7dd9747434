// quelltruhe-html run as a process, as scripts run it, in a fresh working folder per test.

#include "highlight/ShareFormats.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

// For the cases that need a shell: output to a device, a changed environment.
std::string quoted(const std::string& argument) {
    std::string text = "'";
    for (const char c : argument)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

class QuelltruheHtml : public testing::Test {
  protected:
    ToolRun run(std::vector<std::string> arguments, RunAs as = RunAs::Caller) const {
        return runTool(QUELLTRUHE_BINARY_DIR "/quelltruhe-html", std::move(arguments),
                       m_folder.path(), as);
    }

    std::string write(const std::string& name, const std::string& bytes) const {
        fs::create_directories((m_folder.path() / name).parent_path());
        return m_folder.write(name, bytes);
    }

    std::string pageOf(const std::string& name) const {
        return buildSourcePage((m_folder.path() / name).string(), Vocabulary::builtIn());
    }

    fs::path path(const std::string& name) const { return m_folder.path() / name; }

    TempFolder m_folder;
};

TEST_F(QuelltruheHtml, WritesThePageOfAFileToStandardOutput) {
    write("a.pb", "If x\r\n\tDebug \"<&>\" ; done\r\n");
    const ToolRun result = run({"a.pb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, pageOf("a.pb"));
    EXPECT_EQ(result.err, "");
}

TEST_F(QuelltruheHtml, TakesTheWordListOfTheWorkingFolder) {
    write("list.txt", "MyProc\n");
    write("a.pb", "MyProc(1)\n");
    EXPECT_NE(run({"a.pb"}).out.find("<span class='pbword'>MyProc</span>(1)"), std::string::npos);
}

// A UTF-8 source with a byte-order mark goes into the page byte for byte.
TEST_F(QuelltruheHtml, KeepsTheBytesOfAUtf8FileWithByteOrderMark) {
    const std::string source = readFile(fs::path(QUELLTRUHE_TEST_DATA) / "Window.pb");
    ASSERT_TRUE(source.starts_with("\xEF\xBB\xBF"));
    write("Window.pb", source);
    const ToolRun result = run({"Window.pb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("<pre>\r\n\xEF\xBB\xBF<span class='comment'>; Fenster mit Liste "
                              "\xE2\x80\x93 Gr\xC3\xBC\xC3\x9F"
                              "e aus der Quelltruhe</span>\r\n"),
              std::string::npos);
}

TEST_F(QuelltruheHtml, WritesTheBlankPage) {
    const ToolRun result = run({"--blank"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, buildBlankPage());
}

TEST_F(QuelltruheHtml, HelpGoesToStandardOutput) {
    const ToolRun result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: quelltruhe-html FILE\n")) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST_F(QuelltruheHtml, WritesOnePagePerFileIntoAFolderItMakes) {
    write("src/a.pb", "If a\n");
    write("src/b.pbi", "EndIf\n");
    const ToolRun result = run({"-o", "out/pages", "src/a.pb", "src/b.pbi"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readFile(path("out/pages/a.pb.html")), pageOf("src/a.pb"));
    EXPECT_EQ(readFile(path("out/pages/b.pbi.html")), pageOf("src/b.pbi"));
    // Nothing else is left there, such as a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("out/pages")), fs::directory_iterator()),
              2);
}

TEST_F(QuelltruheHtml, ReplacesAPageOfAnEarlierRun) {
    write("a.pb", "If a\n");
    write("out/a.pb.html", "old");
    EXPECT_EQ(run({"-o", "out", "a.pb"}).status, 0);
    EXPECT_EQ(readFile(path("out/a.pb.html")), pageOf("a.pb"));
}

TEST_F(QuelltruheHtml, SecondFileOfTheSameNameIsAnError) {
    write("x/a.pb", "If x\n");
    write("y/a.pb", "If y\n");
    write("b.pb", "If b\n");
    const ToolRun result = run({"-o", "out", "x/a.pb", "y/a.pb", "b.pb"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("y/a.pb"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(path("out/a.pb.html")), pageOf("x/a.pb"));
    EXPECT_EQ(readFile(path("out/b.pb.html")), pageOf("b.pb"));
}

// A file that failed wrote nothing, so its name is free for a later one.
TEST_F(QuelltruheHtml, NameOfAFailedFileIsNotTaken) {
    write("y/a.pb", "If y\n");
    EXPECT_EQ(run({"-o", "out", "x/a.pb", "y/a.pb"}).status, 1);
    EXPECT_EQ(readFile(path("out/a.pb.html")), pageOf("y/a.pb"));
}

struct FailureCase {
    std::string name;
    std::vector<std::string> arguments;
    int status;
    std::string reason;           // on standard error, after the path it concerns
    bool goodPageWritten = false; // the page of good.pb is in out/ all the same
};

void PrintTo(const FailureCase& failure, std::ostream* os) {
    *os << failure.name;
}

class QuelltruheHtmlFailure : public QuelltruheHtml,
                              public testing::WithParamInterface<FailureCase> {};

// The other files are still written; nothing goes to standard output.
TEST_P(QuelltruheHtmlFailure, NamesThePathAndTheReason) {
    write("good.pb", "If a\n");
    write("sub/keep.pb", "x\n");
    write("plain", "not a folder\n");
    write("index", "Debug 1\n");
    ASSERT_EQ(::mkfifo(path("pipe.pb").c_str(), 0666), 0);
    const FailureCase& failure = GetParam();
    const ToolRun result = run(failure.arguments);
    EXPECT_EQ(result.status, failure.status);
    EXPECT_NE(result.err.find(failure.reason), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    if (failure.goodPageWritten) {
        EXPECT_EQ(readFile(path("out/good.pb.html")), pageOf("good.pb"));
    }
}

const FailureCase failureCases[] = {
    {"MissingFile", {"missing.pb"}, 1, "quelltruhe-html: missing.pb: No such file or directory"},
    {"FolderAsFile", {"sub"}, 1, "quelltruhe-html: sub: Is a directory"},
    {"MissingFileAmongOthers",
     {"-o", "out", "missing.pb", "good.pb"},
     1,
     "quelltruhe-html: missing.pb: No such file or directory"},
    // What is not a regular file would block the run (a pipe without writer) or never end.
    {"PipeAsFile", {"pipe.pb"}, 1, "quelltruhe-html: pipe.pb: Not a regular file"},
    {"DeviceAsFile", {"/dev/zero"}, 1, "quelltruhe-html: /dev/zero: Not a regular file"},
    {"PipeAndDeviceAmongOthers",
     {"-o", "out", "pipe.pb", "/dev/zero", "good.pb"},
     1,
     "quelltruhe-html: pipe.pb: Not a regular file\nquelltruhe-html: /dev/zero: Not a regular "
     "file\n",
     true},
    // Root may write anywhere, but not below a plain file.
    {"FolderThatCannotBeMade",
     {"-o", "plain/out", "good.pb"},
     1,
     "quelltruhe-html: plain/out: Not a directory"},
    // A source named "index" would give the page that the web tree's index replaces.
    {"PageNamedLikeTheIndex",
     {"--web", "-o", "out", "index", "good.pb"},
     1,
     "quelltruhe-html: index: index.html is the name of the index of the pages"},
    {"NoArguments", {}, 2, "Usage: quelltruhe-html FILE\n"},
    {"UnknownOption", {"-x", "good.pb"}, 2, "Usage:"},
    {"TwoFilesWithoutFolder", {"good.pb", "sub/keep.pb"}, 2, "Usage:"},
    {"FolderWithoutFiles", {"-o", "out"}, 2, "Usage:"},
    {"EmptyFolderName", {"-o", "", "good.pb"}, 2, "Usage:"},
    {"BlankWithFile", {"--blank", "good.pb"}, 2, "Usage:"},
    {"FormatOfTheBlankPage", {"--web", "--blank"}, 2, "Usage:"},
    {"TwoFormats", {"--web", "--bbcode", "good.pb"}, 2, "Usage:"},
    {"FormatAfterFolder", {"-o", "out", "--web", "good.pb"}, 2, "Usage:"},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuelltruheHtmlFailure, testing::ValuesIn(failureCases),
                         [](const auto& testCase) { return testCase.param.name; });

// A closed standard output must not hand its number to the temporary file, which would then be
// copied into itself without end (the file size limit stops such a run here).
TEST_F(QuelltruheHtml, StandardOutputThatCannotTakeThePageIsAnError) {
    write("a.pb", "If a\n");
    fs::create_directory(path("tmp"));
    const struct {
        const char* redirection;
        int error;
    } outputs[] = {{"> /dev/full", ENOSPC}, {">&-", EBADF}};
    for (const auto& output : outputs) {
        for (const char* arguments : {"a.pb", "--web a.pb", "--blank", "--help"}) {
            SCOPED_TRACE(std::string(arguments) + " " + output.redirection);
            const std::string command = "cd " + quoted(path("").string()) +
                                        " && ulimit -f 2048 && TMPDIR=tmp " +
                                        quoted(QUELLTRUHE_BINARY_DIR "/quelltruhe-html") + " " +
                                        arguments + " " + output.redirection + " 2> .stderr";
            const int status = std::system(command.c_str());
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
            EXPECT_EQ(readFile(path(".stderr")), "quelltruhe-html: standard output: " +
                                                     std::generic_category().message(output.error) +
                                                     "\n");
            EXPECT_TRUE(fs::is_empty(path("tmp")));
        }
    }
}

// Pages are written as they are built, standard output's through a temporary file: a page of
// many pieces must arrive whole, and a temporary folder that is not there is named.
TEST_F(QuelltruheHtml, LargePageArrivesWhole) {
    std::string source;
    for (int i = 0; i < 30000; ++i)
        source += "If a<b : Debug \"x\" ; line " + std::to_string(i) + "\n";
    write("big.pb", source);
    EXPECT_EQ(run({"big.pb"}).out, pageOf("big.pb"));
    EXPECT_EQ(run({"-o", "out", "big.pb"}).status, 0);
    EXPECT_EQ(readFile(path("out/big.pb.html")), pageOf("big.pb"));
}

TEST_F(QuelltruheHtml, MissingTemporaryFolderIsNamed) {
    write("a.pb", "If a\n");
    const std::string command = "cd " + quoted(path("").string()) + " && TMPDIR=/nonexistent " +
                                quoted(QUELLTRUHE_BINARY_DIR "/quelltruhe-html") +
                                " a.pb > .stdout 2> .stderr";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(readFile(path(".stdout")), "");
    EXPECT_EQ(readFile(path(".stderr")),
              "quelltruhe-html: /nonexistent: No such file or directory\n");
}

// Standard output that is the source itself (appended to, or already emptied by the shell) is
// refused, and the source stays as it was.
TEST_F(QuelltruheHtml, SourceAsItsOwnOutputIsRefused) {
    for (const char* redirection : {">>", ">"}) {
        SCOPED_TRACE(redirection);
        write("a.pb", "If a\n");
        const std::string command = "cd " + quoted(path("").string()) + " && " +
                                    quoted(QUELLTRUHE_BINARY_DIR "/quelltruhe-html") + " a.pb " +
                                    redirection + " a.pb 2> .stderr";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        EXPECT_EQ(readFile(path(".stderr")), "quelltruhe-html: a.pb: Input file is output file\n");
        // The shell empties the file for ">" before the program starts.
        EXPECT_EQ(readFile(path("a.pb")), std::string(redirection) == ">>" ? "If a\n" : "");
    }
}

TEST_F(QuelltruheHtml, DoubleDashTakesWhatFollowsAsFiles) {
    write("-dash.pb", "If a\n");
    const ToolRun result = run({"--", "-dash.pb"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, pageOf("-dash.pb"));
}

struct FormatOption {
    std::string option;
    ShareFormat format;
    std::string extension; // of the files written into a folder
};

void PrintTo(const FormatOption& option, std::ostream* os) {
    *os << option.option;
}

class QuelltruheHtmlFormat : public QuelltruheHtml,
                             public testing::WithParamInterface<FormatOption> {};

// The shared forms themselves are tested on their own; here the option picks the right one, on
// standard output and into a folder.
TEST_P(QuelltruheHtmlFormat, WritesTheFileInTheFormatOfTheOption) {
    const std::string source = "; Gr\xFC\xDF"
                               "e\r\n\tIf a<b & c[1] = \"[i]\" : x = #PB_Any\r\n";
    write("Gr\xFC\xDF"
          "e.pb",
          source);
    const std::string expected = shareText(GetParam().format, source,
                                           "Gr\xFC\xDF"
                                           "e.pb",
                                           Vocabulary::builtIn());
    const ToolRun toOutput = run({GetParam().option, "Gr\xFC\xDF"
                                                     "e.pb"});
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, expected);
    const ToolRun toFolder = run({GetParam().option, "-o", "out",
                                  "Gr\xFC\xDF"
                                  "e.pb"});
    EXPECT_EQ(toFolder.status, 0) << toFolder.err;
    EXPECT_EQ(readFile(path("out/Gr\xFC\xDF"
                            "e.pb" +
                            GetParam().extension)),
              expected);
}

const FormatOption formatOptions[] = {
    {"--bbcode", ShareFormat::BBCode, ".txt"},
    {"--bbcode-colour", ShareFormat::ColouredBBCode, ".txt"},
    {"--fragment", ShareFormat::HtmlFragment, ".html"},
    {"--web", ShareFormat::WebPage, ".html"},
};

INSTANTIATE_TEST_SUITE_P(Options, QuelltruheHtmlFormat, testing::ValuesIn(formatOptions),
                         [](const auto& option) {
                             std::string name = option.param.option.substr(2);
                             std::erase(name, '-');
                             return name;
                         });

// Every file below `folder`, relative to it.
std::set<std::string> filesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.insert(entry.path().lexically_relative(folder).string());
    }
    return files;
}

class QuelltruheHtmlTree : public QuelltruheHtml {
  protected:
    void SetUp() override {
        write("Archiv/a.pb", "If a\n");
        write("Archiv/Werkzeuge/a.pb", "EndIf\n");
        write("Archiv/\xC3\x9C"
              "bungen/Hallo Welt #1.PBI",
              "; \xC3\xA4\n");
        fs::create_directories(path("Archiv/Leer"));
        // Not sources of the archive: copies, hidden files and folders, other files.
        write("Archiv/a.pb.backup", "old\n");
        write("Archiv/.a.pb", "hidden\n");
        write("Archiv/.versteckt/b.pb", "hidden\n");
        write("Archiv/notes.txt", "notes\n");
        // A link back up the tree, which a walk that follows it never leaves.
        fs::create_directory_symlink("..", path("Archiv/Werkzeuge/Hoch"));
    }
};

// Equal names in two folders stay apart, as the folders are mirrored.
TEST_F(QuelltruheHtmlTree, FolderIsRenderedAsATreeBelowTheOutputFolder) {
    const ToolRun result = run({"-o", "site", "Archiv"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(filesBelow(path("site")), (std::set<std::string>{
                                            "a.pb.html",
                                            "Werkzeuge/a.pb.html",
                                            "\xC3\x9C"
                                            "bungen/Hallo Welt #1.PBI.html",
                                        }));
    EXPECT_EQ(readFile(path("site/a.pb.html")), pageOf("Archiv/a.pb"));
    EXPECT_EQ(readFile(path("site/Werkzeuge/a.pb.html")), pageOf("Archiv/Werkzeuge/a.pb"));
}

std::string withoutPercentEscapes(const std::string& url) {
    std::string decoded;
    for (std::size_t at = 0; at < url.size(); ++at) {
        if (url[at] == '%' && at + 2 < url.size()) {
            decoded += static_cast<char>(std::stoi(url.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            decoded += url[at];
        }
    }
    return decoded;
}

// Every link of the index leads to a page written, and every page has its link.
TEST_F(QuelltruheHtmlTree, WebTreeHasAnIndexThatLinksEveryPage) {
    const ToolRun result = run({"--web", "-o", "site", "Archiv"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string index = readFile(path("site/index.html"));
    EXPECT_TRUE(index.starts_with("<!DOCTYPE html>")) << index;
    const std::regex link("<a href=\"([^\"]*)\">([^<]*)</a>");
    std::set<std::string> linked;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), link);
         it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(fs::is_regular_file(path("site/" + withoutPercentEscapes((*it)[1].str()))))
            << (*it)[1];
        linked.insert((*it)[1].str() + " " + (*it)[2].str());
    }
    EXPECT_EQ(linked, (std::set<std::string>{
                          "a.pb.html a.pb",
                          "Werkzeuge/a.pb.html a.pb",
                          "%C3%9Cbungen/Hallo%20Welt%20%231.PBI.html Hallo Welt #1.PBI",
                      }));
    // Folders are listed, also one without sources.
    for (const std::string folder : {"Werkzeuge/",
                                     "\xC3\x9C"
                                     "bungen/",
                                     "Leer/"})
        EXPECT_NE(index.find("<li class=\"folder\">" + folder), std::string::npos) << folder;
    EXPECT_EQ(readFile(path("site/\xC3\x9C"
                            "bungen/Hallo Welt #1.PBI.html")),
              shareText(ShareFormat::WebPage, "; \xC3\xA4\n", "Hallo Welt #1.PBI",
                        Vocabulary::builtIn()));
}

// A name is text in the index, whatever it holds: markup, entities and quotes are escaped, a
// Windows-1252 name is shown decoded, and every link holds the name's own bytes.
TEST_F(QuelltruheHtmlTree, IndexShowsNamesAsTextAndLinksTheirBytes) {
    write("Archiv/<b>&amp;/x\"<i>.pb", "x\n");
    write("Archiv/Gr\xF6\xDF"
          "e.pb",
          "x\n");
    const ToolRun result = run({"--web", "-o", "site", "Archiv"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string index = readFile(path("site/index.html"));
    EXPECT_EQ(index.find("<b>"), std::string::npos) << index;
    EXPECT_EQ(index.find("<i>"), std::string::npos) << index;
    EXPECT_NE(index.find("<li class=\"folder\">&lt;b&gt;&amp;amp;/\n"), std::string::npos) << index;
    EXPECT_NE(index.find("<a href=\"%3Cb%3E%26amp%3B/x%22%3Ci%3E.pb.html\">x\"&lt;i&gt;.pb</a>"),
              std::string::npos)
        << index;
    EXPECT_NE(index.find("<a href=\"Gr%F6%DFe.pb.html\">Gr\xC3\xB6\xC3\x9F"
                         "e.pb</a>"),
              std::string::npos)
        << index;
    EXPECT_TRUE(fs::is_regular_file(path("site/<b>&amp;/x\"<i>.pb.html")));
    EXPECT_TRUE(fs::is_regular_file(path("site/Gr\xF6\xDF"
                                         "e.pb.html")));
}

// Only a user without the rights meets a folder that cannot be listed: root reads every folder.
TEST_F(QuelltruheHtmlTree, FolderThatCannotBeListedIsNamedAndTheRestWritten) {
    write("Archiv/Zu/x.pb", "If x\n");
    for (const std::string folder : {"", "Archiv", "Archiv/Werkzeuge"})
        fs::permissions(path(folder), fs::perms::all);
    fs::permissions(path("Archiv/Zu"), fs::perms::none);
    const ToolRun result = run({"-o", "site", "Archiv"}, RunAs::NormalUser);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("quelltruhe-html: Archiv/Zu: Permission denied"), std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(path("site/a.pb.html")), pageOf("Archiv/a.pb"));
    EXPECT_EQ(readFile(path("site/Werkzeuge/a.pb.html")), pageOf("Archiv/Werkzeuge/a.pb"));
}

// A file named beside a folder goes to the output folder itself, where it may meet a page of
// the tree.
TEST_F(QuelltruheHtmlTree, FileBesideAFolderMayClashWithThePageOfTheTree) {
    write("b/a.pb", "x\n");
    const ToolRun result = run({"-o", "site", "Archiv", "b/a.pb"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("quelltruhe-html: b/a.pb: a.pb.html was already written in this run"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(path("site/a.pb.html")), pageOf("Archiv/a.pb"));
}

} // namespace
} // namespace quelltruhe
