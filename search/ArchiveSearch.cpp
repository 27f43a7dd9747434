#include "search/ArchiveSearch.h"

#include "highlight/FileDescriptor.h"
#include "highlight/LinePadding.h"
#include "highlight/LineSplitting.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quelltruhe {

namespace {

// Walks the lines of a text towards the matches, which come in order.
class LineCursor {
  public:
    LineCursor(std::string_view text, SourceEncoding encoding)
        : m_text(text), m_encoding(encoding), m_end(findLineEnd(text, 0)) {}

    SearchMatch matchAt(const std::string& path, const ByteRange& range) {
        while (m_end < range.begin)
            nextLine();
        if (m_columnAt > range.begin) {
            m_columnAt = m_start;
            m_column = 1;
        }
        m_column +=
            countCharacters(m_text.substr(m_columnAt, range.begin - m_columnAt), m_encoding);
        m_columnAt = range.begin;
        SearchMatch match{path,
                          m_line,
                          static_cast<int>(m_column),
                          static_cast<int>(countCharacters(
                              m_text.substr(range.begin, range.end - range.begin), m_encoding)),
                          {}};
        appendAsUtf8(match.text, m_text.substr(m_start, m_end - m_start), m_encoding);
        return match;
    }

  private:
    void nextLine() {
        m_start = m_end + 1;
        if (m_text[m_end] == '\r' && m_start < m_text.size() && m_text[m_start] == '\n')
            ++m_start;
        m_end = findLineEnd(m_text, m_start);
        ++m_line;
        m_columnAt = m_start;
        m_column = 1;
    }

    std::string_view m_text;
    SourceEncoding m_encoding;
    std::size_t m_start = 0;
    std::size_t m_end;
    int m_line = 1;
    std::size_t m_columnAt = 0; // where m_column was counted up to
    std::size_t m_column = 1;
};

std::string_view fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
}

std::vector<SearchMatch> nameMatches(const std::string& path, const CompiledQuery& query,
                                     MatchScratch& scratch) {
    std::string name(fileNameOf(path));
    const std::size_t size = name.size();
    name.append(linePadding, '\0');
    const std::string_view text = std::string_view(name).substr(0, size);
    const SourceText source = classifySource(text);
    const TextMatches found = query.find(text.substr(source.textStart), source.encoding, scratch);
    if (found.ranges.empty())
        return {};
    SearchMatch match = LineCursor(found.text, found.encoding).matchAt(path, found.ranges[0]);
    match.line = 0;
    return {std::move(match)};
}

// Reads the whole file into `buffer`, followed by linePadding zero bytes; returns its size.
[[nodiscard]] bool readWhole(const std::string& path, std::string& buffer, std::size_t& size,
                             std::error_code& error) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) {
        error = {errno, std::generic_category()};
        return false;
    }
    size = 0;
    std::size_t room = static_cast<std::size_t>(status.st_size) + 1;
    for (;;) {
        if (buffer.size() < room + linePadding)
            buffer.resize(room + linePadding);
        const ssize_t got = ::read(file.get(), buffer.data() + size, room - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = {errno, std::generic_category()};
            return false;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
        if (size == room)
            room *= 2; // the file grew since fstat
    }
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(size), linePadding, '\0');
    return true;
}

} // namespace

std::vector<SearchMatch> matchesInFile(const std::string& path, std::string_view bytes,
                                       const CompiledQuery& query, MatchScratch& scratch) {
    if (query.query().namesOnly)
        return nameMatches(path, query, scratch);
    const SourceText source = classifySource(bytes);
    const TextMatches found = query.find(bytes.substr(source.textStart), source.encoding, scratch);
    std::vector<SearchMatch> matches;
    if (found.ranges.empty())
        return matches;
    LineCursor cursor(found.text, found.encoding);
    matches.reserve(found.ranges.size());
    for (const ByteRange& range : found.ranges)
        matches.push_back(cursor.matchAt(path, range));
    return matches;
}

SearchSummary searchFiles(const CompiledQuery& query, const std::vector<std::string>& files,
                          const SearchSink& deliver, std::stop_token stop, unsigned threads) {
    struct Slot {
        std::vector<SearchMatch> matches;
        std::error_code error;
        bool done = false;
    };
    std::vector<Slot> slots(files.size());
    std::mutex mutex;
    std::condition_variable_any ready;
    std::atomic<std::size_t> nextFile = 0;

    const auto work = [&] {
        MatchScratch scratch;
        std::string buffer;
        for (std::size_t i; !stop.stop_requested() && (i = nextFile++) < files.size();) {
            std::vector<SearchMatch> matches;
            std::error_code error;
            std::size_t size = 0;
            if (query.query().namesOnly)
                matches = nameMatches(files[i], query, scratch);
            else if (readWhole(files[i], buffer, size, error))
                matches =
                    matchesInFile(files[i], std::string_view(buffer.data(), size), query, scratch);
            {
                const std::lock_guard lock(mutex);
                slots[i] = {std::move(matches), error, true};
            }
            ready.notify_one();
        }
    };
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < std::min<std::size_t>(threads, files.size()); ++t)
        workers.emplace_back(work);

    SearchSummary summary;
    std::unique_lock lock(mutex);
    for (std::size_t next = 0; next < files.size();) {
        if (!ready.wait(lock, stop, [&] { return slots[next].done; }))
            break;
        std::vector<SearchMatch> batch;
        for (; next < files.size() && slots[next].done; ++next) {
            if (slots[next].error)
                summary.unreadable.push_back({files[next], slots[next].error});
            std::move(slots[next].matches.begin(), slots[next].matches.end(),
                      std::back_inserter(batch));
            slots[next].matches = {};
        }
        lock.unlock();
        if (!batch.empty())
            deliver(std::move(batch));
        lock.lock();
    }
    lock.unlock();
    summary.cancelled = stop.stop_requested();
    return summary;
}

} // namespace quelltruhe
