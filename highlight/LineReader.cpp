#include "highlight/LineReader.h"

#include "highlight/FileDescriptor.h"
#include "highlight/LineSplitting.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quelltruhe {

namespace {

constexpr std::size_t chunkSize = 256 * 1024;
constexpr std::size_t minimumChunkSize = 4096;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

} // namespace

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    forEachLine(path, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

bool forEachLine(const std::string& path, const std::function<void(std::string_view)>& line) {
    std::error_code ignored;
    return forEachLine(path, line, ignored);
}

bool forEachLine(const std::string& path, const std::function<void(std::string_view)>& line,
                 std::error_code& error) {
    return forEachPaddedLine(path, line, error);
}

bool readChunks(const std::string& path, std::size_t& size,
                const std::function<void(std::string_view)>& chunk, std::error_code& error) {
    FileDescriptor file;
    struct stat status {};
    if (!openForReading(path, file, status, error))
        return false;
    size = static_cast<std::size_t>(status.st_size);
    // No larger than the file, as most are small; one byte more, so that the read that reaches
    // the end is short and the call that would return nothing is saved. A file that grows
    // meanwhile is read in more pieces. Only the padding after what was read is cleared: filling
    // the whole buffer would cost more than reading a small file.
    const std::size_t wanted = std::clamp<std::size_t>(size + 1, minimumChunkSize, chunkSize);
    const auto buffer = std::make_unique_for_overwrite<char[]>(wanted + linePadding);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.get(), wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = lastError();
            return false;
        }
        if (got == 0)
            return true;
        std::memset(buffer.get() + got, 0, linePadding);
        chunk(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
        if (static_cast<std::size_t>(got) < wanted)
            return true;
    }
}

} // namespace quelltruhe
