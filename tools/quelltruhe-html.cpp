// quelltruhe-html: the pages of the "Sourcecode" tab, written to standard output or to a folder.

#include "archive/Storage.h"
#include "highlight/FileDescriptor.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"
#include "tools/OutputFormat.h"
#include "tools/SiteIndex.h"
#include "tools/SiteTree.h"
#include "tools/StandardStreams.h"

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

// Has to stay a plain literal: it is printed through data(), which relies on the terminating zero.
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
// `files` may hold folders as well; planSite tells them apart. An empty `folder` never gets here,
// as parseArguments uses it to mean that no "-o" was given.
struct WriteToFolder {
    std::string folder;
    std::vector<std::string> files;
    OutputFormat format = OutputFormat::Page;
};
struct WrongUsage {};

using Command = std::variant<ShowHelp, WriteBlankPage, WriteToOutput, WriteToFolder, WrongUsage>;

// Options come first; after "--" every argument is a FILE, also one that begins with "-".
Command parseArguments(std::vector<std::string> arguments) {
    // Counts only as the sole argument; next to others, "--help" reaches the loop below and is
    // wrong usage like any unknown option. The same holds for "--blank".
    if (arguments == std::vector<std::string>{"--help"})
        return ShowHelp{};
    if (arguments == std::vector<std::string>{"--blank"})
        return WriteBlankPage{};
    // Has to run before `at` is set, since erasing the option invalidates iterators. It also moves
    // "-o" to the front: "--web -o out a.pb" becomes "-o out a.pb".
    const OutputFormat format = takeOutputFormat(arguments);
    auto at = arguments.begin();
    std::string folder;
    // A lone "-o" without a folder does not match here and is refused by the loop as an option.
    if (arguments.size() >= 2 && arguments[0] == "-o") {
        folder = arguments[1];
        // An empty name would look like a missing "-o" further down and send the page to standard
        // output.
        if (folder.empty())
            return WrongUsage{};
        at += 2;
    }
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (; at != arguments.end(); ++at) {
        // Only the first "--" is swallowed; a second one is taken as a file name. Before it, a
        // bare "-" is refused too, as standard input is not read.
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
    // Standard output takes exactly one source, a folder any number.
    if (files.size() != 1)
        return WrongUsage{};
    return WriteToOutput{files.front(), format};
}

void complain(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "quelltruhe-html: %s: %s\n", path.c_str(), reason.c_str());
}

// Call right after the failed call, before anything else can change errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeWhole(int fd, std::string_view bytes) {
    return writeAll(fd, bytes) ? std::error_code() : lastError();
}

// A pipe would block the run and a device give bytes without end.
bool refusedAsNoRegularFile(const std::string& file) {
    struct stat status {};
    // A path that cannot be examined passes, so that the later read reports the real reason; a
    // folder passes for the same treatment. stat follows links, so a link to a pipe is refused
    // like the pipe.
    if (::stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return false;
    complain(file, "Not a regular file");
    return true;
}

// `quelltruhe-html a.pb >> a.pb` would append the page to its own source.
bool refusedAsOwnOutput(const std::string& file) {
    struct stat input {};
    struct stat output {};
    // Device and inode together identify a file whatever path leads to it, so links are recognised
    // too. Only a regular file counts: a terminal or pipe as output never matches.
    if (::stat(file.c_str(), &input) != 0 || ::fstat(STDOUT_FILENO, &output) != 0 ||
        !S_ISREG(output.st_mode) || input.st_dev != output.st_dev || input.st_ino != output.st_ino)
        return false;
    complain(file, "Input file is output file");
    return true;
}

// The temporary folder, as POSIX names it.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file in `folder` that no name leads to, removed when it is closed; a named one unlinked at
// once where the file system has no nameless ones.
int openSpool(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These two errors mean that the file system or the kernel does not know O_TMPFILE, so a named
    // file is tried. Any other, such as a missing folder, would hit that one as well and is
    // returned as -1 with errno kept for the caller.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    std::string name = (std::filesystem::path(folder) / "quelltruhe-html-XXXXXX").string();
    // mkostemp writes the chosen name over the six X, so `name` has to be modifiable and
    // afterwards holds the name to unlink.
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // The open descriptor keeps the file usable without its name, and the space is freed on
    // closing, also when the program is killed.
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

// Copies the spool from its start to standard output; the place that failed, "" when none did.
std::string copySpoolOut(int spool, const std::string& folder, std::error_code& error) {
    std::string buffer(256 * 1024, '\0');
    for (off_t at = 0;;) {
        // Writing left the file offset at the end of the spool; pread takes its own position, so
        // no seek back is needed. A spool of 600 KiB is read as 256, 256 and 88 KiB, then 0 bytes
        // end the loop.
        const ssize_t got = ::pread(spool, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = lastError();
            return folder;
        }
        if (got == 0)
            return {};
        // `got` bounds the piece, because the buffer still holds older bytes behind a short read.
        error = writeWhole(STDOUT_FILENO,
                           std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        if (error)
            return "standard output";
        at += got;
    }
}

// A list that cannot be read is told, and the pages are made with the names read.
Vocabulary loadVocabularyTelling() {
    std::error_code error;
    // An error does not stop the run or change its exit status.
    Vocabulary vocabulary = loadVocabulary(listFileName, error);
    if (error)
        complain(listFileName, error.message());
    return vocabulary;
}

// The output goes to a nameless temporary file first and is copied out only when it is
// complete, so that standard output gets it whole or not at all without holding it in memory.
int writeToOutput(const WriteToOutput& command) {
    const Vocabulary vocabulary = loadVocabularyTelling();
    // Both checks come before the source is opened, as opening a pipe could already block.
    if (refusedAsNoRegularFile(command.file) || refusedAsOwnOutput(command.file))
        return failure;
    const std::string folder = temporaryFolder();
    const FileDescriptor spool(openSpool(folder));
    if (!spool.isOpen()) {
        complain(folder, lastError().message());
        return failure;
    }
    std::error_code writeError;
    std::error_code readError;
    const bool rendered = writeRendered(
        command.format, command.file, vocabulary,
        [&spool, &writeError](std::string_view piece) {
            // The reason is kept outside the callback, which can only answer true or false; false
            // makes writeRendered stop.
            writeError = writeWhole(spool.get(), piece);
            return !writeError;
        },
        readError);
    if (!rendered) {
        // `readError` is set only when the source failed. Otherwise the spool refused a piece, for
        // instance on a full disk, and the temporary folder is named instead.
        complain(readError ? command.file : folder, (readError ? readError : writeError).message());
        return failure;
    }
    std::error_code copyError;
    // Standard output is touched for the first time here, when rendering has succeeded. An error
    // while copying can still leave it with only part of the page.
    if (const std::string place = copySpoolOut(spool.get(), folder, copyError); !place.empty()) {
        complain(place, copyError.message());
        return failure;
    }
    return success;
}

// Where a web tree's index goes, in the output folder itself.
constexpr std::string_view siteIndexName = "index.html";

// The folder's own name heads its index. False, after saying why, when it could not be written.
[[nodiscard]] bool writeSiteIndex(const std::string& folder, const SitePlan& plan,
                                  const std::vector<PlannedOutput>& written) {
    const std::filesystem::path target = std::filesystem::path(folder) / siteIndexName;
    const std::filesystem::path normal = std::filesystem::absolute(folder).lexically_normal();
    // A path such as "out/" or "." normalizes to one with a trailing slash and so no file name;
    // its parent then carries the name: "/home/out/" gives "out".
    const std::string title = (normal.has_filename() ? normal : normal.parent_path()).filename();
    const StorageResult indexWritten =
        writeWholeText(target.string(), siteIndexPage(title, plan.folders, written));
    if (!indexWritten)
        complain(target.string(), indexWritten.reason);
    return indexWritten.ok;
}

// Plans all outputs first, then writes them one by one. A source that fails is reported and
// skipped, the rest still go on, and `status` remembers the failure to the end.
int writeToFolder(const WriteToFolder& command) {
    std::error_code error;
    std::filesystem::create_directories(command.folder, error);
    if (error) {
        complain(command.folder, error.message());
        return failure;
    }
    const Vocabulary vocabulary = loadVocabularyTelling();
    const SitePlan plan = planSite(command.files, std::string(outputExtension(command.format)));
    // A folder that could not be listed makes the run fail, yet whatever was planned is still
    // written.
    int status = plan.problems.empty() ? success : failure;
    for (const auto& [folder, reason] : plan.problems)
        complain(folder, reason);
    std::set<std::string> written;
    std::vector<PlannedOutput> writtenOutputs;
    for (const PlannedOutput& output : plan.outputs) {
        if (refusedAsNoRegularFile(output.source)) {
            status = failure;
            continue;
        }
        const std::string name = output.target.string();
        // Files named on the command line lose their folders, so "a/x.pb b/x.pb" both aim at
        // "x.pb.html"; the second is refused instead of replacing the first.
        if (written.contains(name)) {
            complain(output.source, name + " was already written in this run");
            status = failure;
            continue;
        }
        // The index would replace the page, and link to itself in its place.
        if (command.format == OutputFormat::Web && name == siteIndexName) {
            // Tree pages keep ".pb" or ".pbi" before the extension, so this takes a file named on
            // the command line, such as "index", which becomes "index.html".
            complain(output.source, name + " is the name of the index of the pages");
            status = failure;
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(command.folder) / name;
        // Makes the mirrored sub-folders as they are needed; one that exists already is no error.
        // A folder whose pages all get skipped may therefore stay empty or not be made.
        std::filesystem::create_directories(target.parent_path(), error);
        if (error) {
            complain(target.string(), error.message());
            status = failure;
            continue;
        }
        // Written under a name of its own as it is made, then renamed: a page appears complete
        // or not at all, also to a reader watching the folder.
        std::error_code readError;
        // `readError` lives outside the callback, since the result alone does not tell a source
        // that could not be read from a target that could not be written.
        const StorageResult pageWritten =
            writeWholeContent(target.string(), [&](const PieceWriter& write) {
                return writeRendered(command.format, output.source, vocabulary, write, readError);
            });
        if (!pageWritten) {
            complain(readError ? output.source : target.string(),
                     readError ? readError.message() : pageWritten.reason);
            status = failure;
            continue;
        }
        // Entered only after success, so a name whose first source failed is still free for a
        // later one.
        written.insert(name);
        writtenOutputs.push_back(output);
    }
    // Comes last because it links only the pages that were really written. It is made even after
    // failures, and its own failure counts in the status.
    if (command.format == OutputFormat::Web &&
        !writeSiteIndex(command.folder, plan, writtenOutputs))
        status = failure;
    return status;
}

// The folder command and wrong usage are left out: their messages go to standard error, so a
// closed standard output does not matter to them.
bool writesToStandardOutput(const Command& command) {
    return std::holds_alternative<ShowHelp>(command) ||
           std::holds_alternative<WriteBlankPage>(command) ||
           std::holds_alternative<WriteToOutput>(command);
}

int run(const Command& command, const StandardStreams& streams) {
    // The closed descriptor may be open on /dev/null by now, where writes would succeed and the
    // page vanish unnoticed. EBADF is the error that writing to the closed one would have given.
    if (streams.outputClosed && writesToStandardOutput(command)) {
        complain("standard output", std::generic_category().message(EBADF));
        return failure;
    }
    if (std::holds_alternative<ShowHelp>(command)) {
        // stdio may hold the text in its buffer, so a full disk can show up only at the flush.
        if (std::fputs(usage.data(), stdout) < 0 || std::fflush(stdout) != 0) {
            complain("standard output", lastError().message());
            return failure;
        }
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
    // Only WrongUsage is left at this point; a new command needs its own branch above.
    std::fputs(usage.data(), stderr);
    return wrongUsage;
}

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    // Has to come first: a file opened earlier could be given the number of a closed standard
    // stream.
    const quelltruhe::StandardStreams streams = quelltruhe::occupyClosedStandardStreams();
    return quelltruhe::run(
        quelltruhe::parseArguments(std::vector<std::string>(argv + 1, argv + argc)), streams);
}
