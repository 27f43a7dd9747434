// quelltruhe-html: the pages of the "Sourcecode" tab, written to standard output or to a folder.

#include "highlight/FileDescriptor.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"
#include "tools/OutputFormat.h"
#include "tools/SiteIndex.h"
#include "tools/SiteTree.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <variant>
#include <vector>

namespace quelltruhe {
namespace {

constexpr std::string_view usage =
    "Usage: quelltruhe-html FILE\n"
    "       quelltruhe-html -o DIR FILE|FOLDER...\n"
    "       quelltruhe-html FORMAT FILE\n"
    "       quelltruhe-html FORMAT -o DIR FILE|FOLDER...\n"
    "       quelltruhe-html --blank\n"
    "       quelltruhe-html --help\n"
    "\n"
    "Writes PureBasic source files as highlighted HTML pages.\n"
    "\n"
    "  FILE        write the page of FILE to standard output\n"
    "  -o DIR      write the page of each FILE to DIR/NAME.html, NAME being the file's name\n"
    "              with its extension; DIR is made if missing, with its parents (as mkdir -p).\n"
    "              A FOLDER gives the pages of its *.pb and *.pbi files, hidden ones left out,\n"
    "              in the same folders below DIR: FOLDER/x/y.pb to DIR/x/y.pb.html\n"
    "  --bbcode         FORMAT: forum code, [code] and the text (NAME.txt with -o)\n"
    "  --bbcode-colour  FORMAT: forum code in the page's colours, without [code] (NAME.txt)\n"
    "  --fragment       FORMAT: one pre element with inline styles, for mail and documents\n"
    "  --web            FORMAT: a web page in UTF-8; with -o also DIR/index.html, which\n"
    "                   lists every folder and page\n"
    "  --blank     write the blank page to standard output\n"
    "  --help      show this text\n"
    "  --          take every later argument as a FILE\n"
    "\n"
    "Keywords and built-in names come from the built-in tables and from \"list.txt\" in the\n"
    "working folder. A page is written whole or not at all.\n"
    "\n"
    "Exit status: 0 when every page was written, 1 when a file could not be read or a page\n"
    "not written, 2 on wrong usage.\n";

constexpr int success = 0;
constexpr int failure = 1;
constexpr int wrongUsage = 2;

struct ShowHelp {};
struct WriteBlankPage {};
struct WriteToOutput {
    std::string file;
    OutputFormat format = OutputFormat::Page;
};
struct WriteToFolder {
    std::string folder;
    std::vector<std::string> files;
    OutputFormat format = OutputFormat::Page;
};
struct WrongUsage {};

using Command = std::variant<ShowHelp, WriteBlankPage, WriteToOutput, WriteToFolder, WrongUsage>;

// Options come first; after "--" every argument is a FILE, also one that begins with "-".
Command parseArguments(std::vector<std::string> arguments) {
    if (arguments == std::vector<std::string>{"--help"})
        return ShowHelp{};
    if (arguments == std::vector<std::string>{"--blank"})
        return WriteBlankPage{};
    const OutputFormat format = takeOutputFormat(arguments);
    auto at = arguments.begin();
    std::string folder;
    if (arguments.size() >= 2 && arguments[0] == "-o") {
        folder = arguments[1];
        if (folder.empty())
            return WrongUsage{};
        at += 2;
    }
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (; at != arguments.end(); ++at) {
        if (!optionsEnded && *at == "--")
            optionsEnded = true;
        else if (!optionsEnded && at->starts_with('-'))
            return WrongUsage{};
        else
            files.push_back(*at);
    }
    if (files.empty())
        return WrongUsage{};
    if (!folder.empty())
        return WriteToFolder{folder, files, format};
    if (files.size() != 1)
        return WrongUsage{};
    return WriteToOutput{files.front(), format};
}

void complain(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "quelltruhe-html: %s: %s\n", path.c_str(), reason.c_str());
}

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeWhole(int fd, std::string_view bytes) {
    return writeAll(fd, bytes) ? std::error_code() : lastError();
}

mode_t creationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Written under a temporary name in the same folder and then renamed, so that the page appears
// whole or not at all, also to a reader watching the folder.
std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + name + "...".
    std::string hiddenName = ".";
    hiddenName += target.filename().string();
    hiddenName += ".XXXXXX";
    std::string temporary = (target.parent_path() / hiddenName).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return lastError();
    std::error_code error = writeWhole(fd, bytes);
    if (!error && ::fchmod(fd, creationMode()) != 0)
        error = lastError();
    if (!error && ::fsync(fd) != 0)
        error = lastError();
    if (::close(fd) != 0 && !error)
        error = lastError();
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = lastError();
    if (error)
        ::unlink(temporary.c_str());
    return error;
}

int writeToOutput(const WriteToOutput& command) {
    const Vocabulary vocabulary = loadVocabulary();
    std::string page;
    std::error_code error;
    if (!renderSource(command.format, command.file, vocabulary, page, error)) {
        complain(command.file, error.message());
        return failure;
    }
    if (const std::error_code writeError = writeWhole(STDOUT_FILENO, page)) {
        complain("standard output", writeError.message());
        return failure;
    }
    return success;
}

// The folder's own name heads its index. False, after saying why, when it could not be written.
[[nodiscard]] bool writeSiteIndex(const std::string& folder, const SitePlan& plan,
                                  const std::vector<PlannedOutput>& written) {
    const std::filesystem::path target = std::filesystem::path(folder) / "index.html";
    const std::filesystem::path normal = std::filesystem::absolute(folder).lexically_normal();
    const std::string title = (normal.has_filename() ? normal : normal.parent_path()).filename();
    const std::error_code error =
        writeFileAtomically(target, siteIndexPage(title, plan.folders, written));
    if (error)
        complain(target.string(), error.message());
    return !error;
}

int writeToFolder(const WriteToFolder& command) {
    std::error_code error;
    std::filesystem::create_directories(command.folder, error);
    if (error) {
        complain(command.folder, error.message());
        return failure;
    }
    const Vocabulary vocabulary = loadVocabulary();
    const SitePlan plan = planSite(command.files, std::string(outputExtension(command.format)));
    int status = plan.problems.empty() ? success : failure;
    for (const auto& [folder, reason] : plan.problems)
        complain(folder, reason);
    std::set<std::string> written;
    std::vector<PlannedOutput> writtenOutputs;
    for (const PlannedOutput& output : plan.outputs) {
        std::string page;
        if (!renderSource(command.format, output.source, vocabulary, page, error)) {
            complain(output.source, error.message());
            status = failure;
            continue;
        }
        const std::string name = output.target.string();
        if (written.contains(name)) {
            complain(output.source, name + " was already written in this run");
            status = failure;
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(command.folder) / name;
        std::filesystem::create_directories(target.parent_path(), error);
        const std::error_code writeError = error ? error : writeFileAtomically(target, page);
        if (writeError) {
            complain(target.string(), writeError.message());
            status = failure;
            continue;
        }
        written.insert(name);
        writtenOutputs.push_back(output);
    }
    if (command.format == OutputFormat::Web &&
        !writeSiteIndex(command.folder, plan, writtenOutputs))
        status = failure;
    return status;
}

int run(const Command& command) {
    if (std::holds_alternative<ShowHelp>(command)) {
        std::fputs(usage.data(), stdout);
        return success;
    }
    if (std::holds_alternative<WriteBlankPage>(command)) {
        const std::error_code error = writeWhole(STDOUT_FILENO, buildBlankPage());
        if (error)
            complain("standard output", error.message());
        return error ? failure : success;
    }
    if (const auto* toOutput = std::get_if<WriteToOutput>(&command))
        return writeToOutput(*toOutput);
    if (const auto* toFolder = std::get_if<WriteToFolder>(&command))
        return writeToFolder(*toFolder);
    std::fputs(usage.data(), stderr);
    return wrongUsage;
}

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    return quelltruhe::run(
        quelltruhe::parseArguments(std::vector<std::string>(argv + 1, argv + argc)));
}
