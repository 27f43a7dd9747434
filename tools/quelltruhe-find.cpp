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
    "Searches Archiv/ of the working folder; prints PATH:LINE:COLUMN:TEXT per match.\n"
    "  -s       match case\n"
    "  -w       whole words only\n"
    "  -e       QUERY is a regular expression (RE2 syntax)\n"
    "  --names  search file names only; prints PATH per file\n";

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

// PATH:LINE:COLUMN:TEXT per match, or PATH alone for a name match.
void format(FileMatches& file, bool namesOnly) {
    char number[16];
    const auto appendNumber = [&](int value) {
        file.prepared += ':';
        file.prepared.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    };
    file.prepared.reserve(file.texts.size() + file.matches.size() * (file.path.size() + 24));
    for (const SearchMatch& match : file.matches) {
        file.prepared += file.path;
        if (!namesOnly) {
            appendNumber(match.line);
            appendNumber(match.column);
            file.prepared += ':';
            file.prepared += file.textOf(match);
        }
        file.prepared += '\n';
    }
}

// Collects the output and writes it in large pieces; remembers the first write error.
class Output {
  public:
    void add(const FileMatches& file) {
        m_buffer += file.prepared;
        if (m_buffer.size() >= 1 << 16)
            flush();
    }

    void flush() {
        if (m_error == 0 && !writeAll(STDOUT_FILENO, m_buffer))
            m_error = errno;
        m_buffer.clear();
    }

    int error() const { return m_error; }

  private:
    std::string m_buffer;
    int m_error = 0;
};

int run(const SearchQuery& query) {
    const CompiledQuery compiled = CompiledQuery::compile(query);
    if (!compiled.valid()) {
        complain("invalid regular expression: " + compiled.error());
        return failed;
    }
    Output output;
    bool any = false;
    const SearchSummary summary =
        searchArchive(compiled, ARCHIVE_PATTERN,
                      [&](const std::vector<FileMatches>& matched) {
                          any = true;
                          for (const FileMatches& file : matched)
                              output.add(file);
                      },
                      {{}, 0, [&](FileMatches& file) { format(file, query.namesOnly); }});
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

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    const std::optional<quelltruhe::SearchQuery> query =
        quelltruhe::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!query) {
        std::fputs(quelltruhe::usage.data(), stderr);
        return quelltruhe::failed;
    }
    return quelltruhe::run(*query);
}
