// quelltruhe-find: searches the archive of the working folder and prints one line per match,
// PATH:LINE:COLUMN:TEXT, or with --names one line PATH per file whose name matches. Exit status
// 0 when something was found, 1 when nothing, 2 on an error, as grep has it.

#include "highlight/FileDescriptor.h"
#include "search/ArchiveFiles.h"
#include "search/ArchiveSearch.h"

#include <cerrno>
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

// Collects the output and writes it in large pieces; remembers the first write error.
class Output {
  public:
    void add(const FileMatches& file, bool namesOnly) {
        for (const SearchMatch& match : file.matches) {
            m_buffer += file.path;
            if (!namesOnly) {
                m_buffer += ':';
                m_buffer += std::to_string(match.line);
                m_buffer += ':';
                m_buffer += std::to_string(match.column);
                m_buffer += ':';
                m_buffer += file.textOf(match);
            }
            m_buffer += '\n';
        }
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
    std::vector<std::string> files;
    std::error_code error;
    const std::string folder(std::string_view(ARCHIVE_PATTERN)
                                 .substr(0, std::string_view(ARCHIVE_PATTERN).rfind('/') + 1));
    if (!listArchiveFiles(ARCHIVE_PATTERN, files, error)) {
        complain(folder + ": " + error.message());
        return failed;
    }
    Output output;
    bool any = false;
    const SearchSummary summary =
        searchFiles(compiled, files, [&](std::vector<FileMatches>&& matched) {
            any = true;
            for (const FileMatches& file : matched)
                output.add(file, query.namesOnly);
        });
    output.flush();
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
