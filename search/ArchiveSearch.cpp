#include "search/ArchiveSearch.h"

#include "highlight/FileDescriptor.h"
#include "highlight/LinePadding.h"
#include "highlight/LineSplitting.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quelltruhe {

namespace {

// Walks the lines of a text towards the matches, which come in order.
class LineCursor {
  public:
    LineCursor(std::string_view text, SourceEncoding encoding)
        : m_text(text), m_encoding(encoding), m_end(findLineEnd(text, 0)) {}

    void add(FileMatches& file, const ByteRange& range) {
        while (m_end < range.begin)
            nextLine();
        if (m_columnAt > range.begin) {
            m_columnAt = m_start;
            m_column = 1;
        }
        m_column +=
            countCharacters(m_text.substr(m_columnAt, range.begin - m_columnAt), m_encoding);
        m_columnAt = range.begin;
        if (m_textLine != m_line) {
            m_textBegin = file.texts.size();
            appendAsUtf8(file.texts, m_text.substr(m_start, m_end - m_start), m_encoding);
            m_textLine = m_line;
        }
        file.matches.push_back(
            {m_line, static_cast<int>(m_column),
             static_cast<int>(
                 countCharacters(m_text.substr(range.begin, range.end - range.begin), m_encoding)),
             m_textBegin, file.texts.size() - m_textBegin});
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
    int m_textLine = 0; // the line whose text is in the file's texts from m_textBegin on
    std::size_t m_textBegin = 0;
};

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1);
}

FileMatches nameMatches(std::string_view path, const CompiledQuery& query, MatchScratch& scratch) {
    std::string name(fileNameOf(path));
    const std::size_t size = name.size();
    name.append(linePadding, '\0');
    const std::string_view text = std::string_view(name).substr(0, size);
    const SourceText source = classifySource(text);
    const TextMatches found = query.find(text.substr(source.textStart), source.encoding, scratch);
    FileMatches file{path, {}, {}};
    if (!found.ranges.empty()) {
        LineCursor(found.text, found.encoding).add(file, found.ranges[0]);
        file.matches[0].line = 0;
    }
    return file;
}

// Reads the whole file into `buffer`, followed by linePadding zero bytes; the buffer only grows
// from file to file, so that most files take an open, two reads and a close.
[[nodiscard]] bool readWhole(const std::string& path, std::string& buffer, std::size_t& size,
                             std::error_code& error) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        error = {errno, std::generic_category()};
        return false;
    }
    size = 0;
    for (;;) {
        if (buffer.size() < size + 4096 + linePadding)
            buffer.resize(std::max<std::size_t>(2 * buffer.size(), 65536 + linePadding));
        const ssize_t got =
            ::read(file.get(), buffer.data() + size, buffer.size() - linePadding - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = {errno, std::generic_category()};
            return false;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(size), linePadding, '\0');
    return true;
}

} // namespace

FileMatches matchesInFile(std::string_view path, std::string_view bytes, const CompiledQuery& query,
                          MatchScratch& scratch) {
    if (query.query().namesOnly)
        return nameMatches(path, query, scratch);
    const SourceText source = classifySource(bytes);
    const TextMatches found = query.find(bytes.substr(source.textStart), source.encoding, scratch);
    FileMatches file{path, {}, {}};
    LineCursor cursor(found.text, found.encoding);
    file.matches.reserve(found.ranges.size());
    for (const ByteRange& range : found.ranges)
        cursor.add(file, range);
    return file;
}

SearchSummary searchFiles(const CompiledQuery& query, const std::vector<std::string>& files,
                          const SearchSink& deliver, std::stop_token stop, unsigned threads) {
    struct Slot {
        FileMatches matches;
        std::error_code error;
        bool done = false;
    };
    std::vector<Slot> slots(files.size());
    std::mutex mutex;
    std::condition_variable_any ready;
    std::atomic<std::size_t> nextFile = 0;
    // The file the calling thread waits for; only its end is worth a wake-up.
    std::size_t awaited = 0;

    const auto work = [&] {
        MatchScratch scratch;
        std::string buffer;
        for (std::size_t i; !stop.stop_requested() && (i = nextFile++) < files.size();) {
            FileMatches matches{files[i], {}, {}};
            std::error_code error;
            std::size_t size = 0;
            if (query.query().namesOnly)
                matches = nameMatches(files[i], query, scratch);
            else if (readWhole(files[i], buffer, size, error))
                matches =
                    matchesInFile(files[i], std::string_view(buffer.data(), size), query, scratch);
            bool wake = false;
            {
                const std::lock_guard lock(mutex);
                slots[i] = {std::move(matches), error, true};
                wake = i == awaited;
            }
            if (wake)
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
    for (std::size_t next = 0; next < files.size() && !stop.stop_requested();) {
        awaited = next;
        if (!ready.wait(lock, stop, [&] { return slots[next].done; }))
            break;
        std::vector<FileMatches> batch;
        for (; next < files.size() && slots[next].done; ++next) {
            if (slots[next].error)
                summary.unreadable.push_back({files[next], slots[next].error});
            if (!slots[next].matches.matches.empty())
                batch.push_back(std::move(slots[next].matches));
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
