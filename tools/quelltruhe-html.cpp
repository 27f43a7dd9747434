// quelltruhe-html: the pages of the "Sourcecode" tab, written to standard output or to a folder.

#include "highlight/FileDescriptor.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    "       quelltruhe-html -o DIR FILE...\n"
    "       quelltruhe-html --blank\n"
    "       quelltruhe-html --help\n"
    "\n"
    "Writes PureBasic source files as highlighted HTML pages.\n"
    "\n"
    "  FILE        write the page of FILE to standard output\n"
    "  -o DIR      write the page of each FILE to DIR/NAME.html, NAME being the file's name\n"
    "              with its extension; DIR is made if missing, with its parents (as mkdir -p)\n"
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
};
struct WriteToFolder {
    std::string folder;
    std::vector<std::string> files;
};
struct WrongUsage {};

using Command = std::variant<ShowHelp, WriteBlankPage, WriteToOutput, WriteToFolder, WrongUsage>;

// Options come first; after "--" every argument is a FILE, also one that begins with "-".
Command parseArguments(const std::vector<std::string>& arguments) {
    if (arguments == std::vector<std::string>{"--help"})
        return ShowHelp{};
    if (arguments == std::vector<std::string>{"--blank"})
        return WriteBlankPage{};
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
        return WriteToFolder{folder, files};
    if (files.size() != 1)
        return WrongUsage{};
    return WriteToOutput{files.front()};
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

// What went wrong with a page: reading its source, or writing it.
struct PageErrors {
    std::error_code read;
    std::error_code write;
    std::string place; // what could not be written
};

// The page of `file` into `fd` as it is built, so that a page of any size takes little memory.
PageErrors writePage(int fd, const std::string& file, const Vocabulary& vocabulary) {
    PageErrors errors;
    // Either error stops the page, and each is in `errors`.
    (void)writeSourcePage(
        file, vocabulary,
        [fd, &errors](std::string_view piece) {
            errors.write = writeWhole(fd, piece);
            return !errors.write;
        },
        errors.read);
    return errors;
}

// Written under a temporary name in the same folder and then renamed, so that the page appears
// whole or not at all, also to a reader watching the folder.
PageErrors writePageAtomically(const std::filesystem::path& target, const std::string& file,
                               const Vocabulary& vocabulary) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + name + "...".
    std::string hiddenName = ".";
    hiddenName += target.filename().string();
    hiddenName += ".XXXXXX";
    std::string temporary = (target.parent_path() / hiddenName).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return {{}, lastError(), target.string()};
    PageErrors errors = writePage(fd, file, vocabulary);
    errors.place = target.string();
    const auto failed = [&errors] { return errors.read || errors.write; };
    if (!failed() && ::fchmod(fd, creationMode()) != 0)
        errors.write = lastError();
    if (!failed() && ::fsync(fd) != 0)
        errors.write = lastError();
    if (::close(fd) != 0 && !failed())
        errors.write = lastError();
    if (!failed() && ::rename(temporary.c_str(), target.c_str()) != 0)
        errors.write = lastError();
    if (failed())
        ::unlink(temporary.c_str());
    return errors;
}

// The temporary folder, as POSIX names it.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file in `folder` that no name leads to, removed when it is closed; a named one unlinked at
// once where the file system has no nameless ones.
int openSpool(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    std::string name = (std::filesystem::path(folder) / "quelltruhe-html-XXXXXX").string();
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

// The page goes to a nameless temporary file first and is copied out only when it is complete,
// so that standard output gets it whole or not at all without holding it in memory.
PageErrors writePageToOutput(const std::string& file, const Vocabulary& vocabulary) {
    const std::string folder = temporaryFolder();
    const FileDescriptor spool(openSpool(folder));
    if (!spool.isOpen())
        return {{}, lastError(), folder};
    PageErrors errors = writePage(spool.get(), file, vocabulary);
    if (errors.read)
        return errors;
    if (errors.write) {
        errors.place = folder;
        return errors;
    }
    std::string buffer(256 * 1024, '\0');
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(spool.get(), buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                errors = {{}, lastError(), folder};
            return errors;
        }
        if (const std::error_code error = writeWhole(
                STDOUT_FILENO, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return {{}, error, "standard output"};
        at += got;
    }
}

int writeToOutput(const WriteToOutput& command) {
    const Vocabulary vocabulary = loadVocabulary();
    const PageErrors errors = writePageToOutput(command.file, vocabulary);
    if (errors.read) {
        complain(command.file, errors.read.message());
        return failure;
    }
    if (errors.write) {
        complain(errors.place, errors.write.message());
        return failure;
    }
    return success;
}

int writeToFolder(const WriteToFolder& command) {
    std::error_code error;
    std::filesystem::create_directories(command.folder, error);
    if (error) {
        complain(command.folder, error.message());
        return failure;
    }
    const Vocabulary vocabulary = loadVocabulary();
    std::set<std::string> written;
    int status = success;
    for (const std::string& file : command.files) {
        const std::string name = std::filesystem::path(file).filename().string() + ".html";
        if (written.contains(name)) {
            complain(file, name + " was already written in this run");
            status = failure;
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(command.folder) / name;
        const PageErrors errors = writePageAtomically(target, file, vocabulary);
        if (errors.read || errors.write) {
            complain(errors.read ? file : errors.place,
                     (errors.read ? errors.read : errors.write).message());
            status = failure;
            continue;
        }
        written.insert(name);
    }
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
