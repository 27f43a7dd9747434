// quelltruhe-find: searches the archive of the working folder and prints one line per match,
// PATH:LINE:COLUMN:TEXT, or with --names one line PATH per file whose name matches. Exit status
// 0 when something was found, 1 when nothing, 2 on an error, as grep has it.

#include "highlight/ArchiveLocation.h"
#include "highlight/FileDescriptor.h"
#include "search/ArchiveFiles.h"
#include "search/ArchiveSearch.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace quelltruhe {
namespace {

constexpr int found = 0;
constexpr int nothingFound = 1;
constexpr int failed = 2;

constexpr std::string_view usage =
    "usage: quelltruhe-find [-s] [-w] [-e] [--names] QUERY\n"
    "       quelltruhe-find --help\n"
    "Searches Archiv/ of the working folder; prints PATH:LINE:COLUMN:TEXT per match.\n"
    "  -s       match case\n"
    "  -w       whole words only\n"
    "  -e       QUERY is a regular expression (RE2 syntax)\n"
    "  --names  search file names only; prints PATH per file\n"
    "  --help   show this text\n";

void complain(const std::string& what) {
    std::fprintf(stderr, "quelltruhe-find: %s\n", what.c_str());
}

std::optional<SearchQuery> parseArguments(const std::vector<std::string>& arguments) {
    SearchQuery query;
    bool haveText = false;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--")
            optionsEnded = true;
        else if (!optionsEnded && argument == "-s")
            query.matchCase = true;
        else if (!optionsEnded && argument == "-w")
            query.wholeWord = true;
        else if (!optionsEnded && argument == "-e")
            query.regularExpression = true;
        else if (!optionsEnded && argument == "--names")
            query.namesOnly = true;
        else if ((optionsEnded || !argument.starts_with('-') || argument == "-") && !haveText) {
            query.text = argument;
            haveText = true;
        } else
            return std::nullopt;
    }
    if (!haveText)
        return std::nullopt;
    return query;
}

// The output a file's matches are formatted into on the searching threads at most: a long line
// is printed once per match on it, and one of a few MB with thousands of matches would
// otherwise be held whole. A file beyond it is formatted as it is written.
constexpr std::size_t preparedLimit = 1 << 20;

constexpr std::size_t outputPiece = 1 << 16;

std::size_t formattedSize(const FileMatches& file, bool namesOnly) {
    std::size_t size = 0;
    for (const SearchMatch& match : file.matches)
        size += file.path.size() + (namesOnly ? 1 : 24 + match.textSize);
    return size;
}

// PATH:LINE:COLUMN:TEXT, or PATH alone for a name match.
void appendMatchLine(std::string& out, const FileMatches& file, const SearchMatch& match,
                     bool namesOnly) {
    char number[16];
    const auto appendNumber = [&](int value) {
        out += ':';
        out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    };
    out += file.path;
    if (!namesOnly) {
        appendNumber(match.line);
        appendNumber(match.column);
        out += ':';
        out += file.textOf(match);
    }
    out += '\n';
}

void prepare(FileMatches& file, bool namesOnly) {
    const std::size_t size = formattedSize(file, namesOnly);
    if (size > preparedLimit)
        return;
    file.prepared.reserve(size);
    for (const SearchMatch& match : file.matches)
        appendMatchLine(file.prepared, file, match, namesOnly);
}

// Collects the output and writes it in large pieces; remembers the first write error.
class Output {
  public:
    explicit Output(bool namesOnly) : m_namesOnly(namesOnly) {}

    void add(const FileMatches& file) {
        if (!file.prepared.empty()) {
            m_buffer += file.prepared;
            flushFull();
            return;
        }
        for (const SearchMatch& match : file.matches) {
            appendMatchLine(m_buffer, file, match, m_namesOnly);
            flushFull();
        }
    }

    void flush() {
        if (m_error == 0 && !writeAll(STDOUT_FILENO, m_buffer))
            m_error = errno;
        m_buffer.clear();
    }

    int error() const { return m_error; }

  private:
    void flushFull() {
        if (m_buffer.size() >= outputPiece)
            flush();
    }

    bool m_namesOnly;
    std::string m_buffer;
    int m_error = 0;
};

int run(const SearchQuery& query) {
    const CompiledQuery compiled = CompiledQuery::compile(query);
    if (!compiled.valid()) {
        complain("invalid regular expression: " + compiled.error());
        return failed;
    }
    Output output(query.namesOnly);
    bool any = false;
    const SearchSummary summary =
        searchArchive(compiled, ARCHIVE_PATTERN,
                      [&](const std::vector<FileMatches>& matched) {
                          any = true;
                          for (const FileMatches& file : matched)
                              output.add(file);
                      },
                      {{}, 0, [&](FileMatches& file) { prepare(file, query.namesOnly); }});
    output.flush();
    if (summary.archiveError) {
        const std::string_view location = ARCHIVE_PATTERN;
        complain(std::string(location.substr(0, location.rfind('/') + 1)) + ": " +
                 summary.archiveError.message());
        return failed;
    }
    for (const UnreadableFile& file : summary.unreadable)
        complain(file.path + ": " + file.error.message());
    if (output.error() != 0) {
        complain(std::string("standard output: ") + std::strerror(output.error()));
        return failed;
    }
    if (!summary.unreadable.empty())
        return failed;
    return any ? found : nothingFound;
}

// Asked for, the text goes to standard output, and not getting it there is a failure.
int showHelp() {
    if (std::fputs(usage.data(), stdout) < 0 || std::fflush(stdout) != 0) {
        complain(std::string("standard output: ") + std::strerror(errno));
        return failed;
    }
    return found; // the status of success
}

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{"--help"})
        return quelltruhe::showHelp();
    const std::optional<quelltruhe::SearchQuery> query = quelltruhe::parseArguments(arguments);
    if (!query) {
        std::fputs(quelltruhe::usage.data(), stderr);
        return quelltruhe::failed;
    }
    return quelltruhe::run(*query);
}
