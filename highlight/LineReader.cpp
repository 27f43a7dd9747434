#include "highlight/LineReader.h"

#include "highlight/LinePadding.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

namespace {

constexpr std::size_t chunkSize = 256 * 1024;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

  private:
    int m_fd;
};

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The first line end at or after `from`, or the end of `bytes`; looks at sixteen bytes at a time,
// which the padding after each chunk allows.
std::size_t findLineEnd(std::string_view bytes, std::size_t from) {
#if defined(__SSE2__)
    for (; from < bytes.size(); from += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + from));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n')),
                                                       _mm_cmpeq_epi8(x, _mm_set1_epi8('\r'))),
                                          _mm_cmpeq_epi8(x, _mm_setzero_si128()));
        if (const int found = _mm_movemask_epi8(ends))
            return std::min(bytes.size(), from + static_cast<std::size_t>(std::countr_zero(
                                                     static_cast<unsigned>(found))));
    }
    return bytes.size();
#else
    while (from < bytes.size() && bytes[from] != '\n' && bytes[from] != '\r' && bytes[from] != '\0')
        ++from;
    return from;
#endif
}

// Cuts a byte stream, fed in chunks of any size, into lines. A line that spans chunks is
// gathered in m_partial; lines inside one chunk are handed on without copying. Whoever feeds it
// leaves linePadding readable bytes after each chunk.
class LineSplitter {
  public:
    // `expectedSize` is the size of the whole stream, if known: a line longer than a chunk gets
    // that much room at once instead of growing chunk by chunk.
    LineSplitter(const std::function<void(std::string_view)>& line, std::size_t expectedSize)
        : m_line(line), m_expectedSize(expectedSize) {}

    void feed(std::string_view bytes) {
        std::size_t at = 0;
        if (m_afterCarriageReturn && !bytes.empty() && bytes.front() == '\n')
            at = 1;
        m_afterCarriageReturn = false;
        while (at < bytes.size()) {
            const std::size_t end = findLineEnd(bytes, at);
            if (end == bytes.size()) {
                if (m_pending && m_partial.capacity() < m_expectedSize + linePadding)
                    m_partial.reserve(m_expectedSize + linePadding);
                m_partial.append(bytes.substr(at));
                m_pending = true;
                return;
            }
            deliver(bytes.substr(at, end - at));
            at = end + 1;
            if (bytes[end] == '\r') {
                if (at == bytes.size())
                    m_afterCarriageReturn = true;
                else if (bytes[at] == '\n')
                    ++at;
            }
        }
    }

    // A last line without its line end still counts, as long as it holds a byte.
    void finish() {
        if (m_pending)
            deliver({});
    }

  private:
    void deliver(std::string_view tail) {
        if (!m_pending) {
            m_line(tail);
            return;
        }
        m_partial.append(tail);
        const std::size_t length = m_partial.size();
        m_partial.append(linePadding, '\0');
        m_line(std::string_view(m_partial).substr(0, length));
        m_partial.clear();
        m_pending = false;
    }

    const std::function<void(std::string_view)>& m_line;
    std::size_t m_expectedSize;
    std::string m_partial;
    bool m_pending = false;
    bool m_afterCarriageReturn = false;
};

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
    error.clear();
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        error = lastError();
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = lastError();
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    LineSplitter splitter(line, static_cast<std::size_t>(status.st_size));
    std::string chunk(chunkSize + linePadding, '\0');
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk.data(), chunkSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = lastError();
            return false;
        }
        if (got == 0)
            break;
        splitter.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    }
    splitter.finish();
    return true;
}

} // namespace quelltruhe
