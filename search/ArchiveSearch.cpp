#include "search/ArchiveSearch.h"

#include "highlight/FileDescriptor.h"
#include "highlight/LinePadding.h"
#include "highlight/LineSplitting.h"
#include "highlight/SourceBytes.h"
#include "search/ArchiveFiles.h"
#include "search/LineEnds.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quelltruhe {

namespace {

// Walks the lines of a text towards the matches, which come in order.
class LineCursor {
  public:
    // `firstLine`: the number of the text's first line.
    LineCursor(std::string_view text, SourceEncoding encoding, int firstLine = 1)
        : m_text(text), m_encoding(encoding), m_end(findLineEnd(text, 0)), m_line(firstLine) {}

    void add(FileMatches& file, const ByteRange& range) {
        if (m_end < range.begin)
            moveTo(range.begin);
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
    void moveTo(std::size_t at) {
        m_line += static_cast<int>(countLineEnds(m_text, m_end, at));
        m_start = lineStartBefore(m_text, at, m_end + 1);
        m_end = findLineEnd(m_text, at);
        m_columnAt = m_start;
        m_column = 1;
    }

    std::string_view m_text;
    SourceEncoding m_encoding;
    std::size_t m_start = 0;
    std::size_t m_end;
    int m_line;
    std::size_t m_columnAt = 0; // where m_column was counted up to
    std::size_t m_column = 1;
    int m_textLine = 0; // the line whose text is in the file's texts from m_textBegin on
    std::size_t m_textBegin = 0;
};

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1);
}

void collectNameMatch(std::string_view path, const CompiledQuery& query, MatchScratch& scratch,
                      FileMatches& file) {
    file.path = path;
    std::string& name = scratch.name;
    name.assign(fileNameOf(path));
    const std::size_t size = name.size();
    name.append(linePadding, '\0');
    const std::string_view text = std::string_view(name).substr(0, size);
    const SourceDecoding source = sourceDecodingOf(text);
    const TextMatches found = query.find(text.substr(source.skipped), source.charset, scratch);
    if (!found.ranges.empty()) {
        LineCursor(found.text, found.encoding).add(file, found.ranges[0]);
        file.matches[0].line = 0;
    }
}

// A searching thread's buffer for the bytes of a file. It only grows, from file to file, and is
// not cleared when it does, so that a large file's memory is first touched by the reads, a piece
// at a time, rather than all at once before them.
class FileBuffer {
  public:
    char* data() const { return m_bytes.get(); }
    std::size_t capacity() const { return m_capacity; }

    // Room for at least `wanted` bytes, of which the first `kept` stay.
    void reserve(std::size_t wanted, std::size_t kept) {
        if (wanted <= m_capacity)
            return;
        auto bytes = std::make_unique_for_overwrite<char[]>(wanted);
        std::copy_n(m_bytes.get(), kept, bytes.get());
        m_bytes = std::move(bytes);
        m_capacity = wanted;
    }

  private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
};

// Reads the whole file into `buffer`, followed by linePadding zero bytes; most files take an
// open, two reads and a close. False, with `error` left clear, once `stop` is requested.
[[nodiscard]] bool readWhole(const std::string& path, FileBuffer& buffer, std::size_t& size,
                             std::error_code& error, const std::stop_token& stop) {
    FileDescriptor file;
    struct stat status {};
    if (!openForReading(path, file, status, error))
        return false;
    // Room for the file's whole size at once; a file that grows meanwhile gets more.
    const auto expected = static_cast<std::size_t>(status.st_size);
    size = 0;
    for (;;) {
        if (buffer.capacity() < size + 4096 + linePadding)
            buffer.reserve(std::max({2 * buffer.capacity(), expected + 4096 + linePadding,
                                     65536 + linePadding}),
                           size);
        if (stop.stop_requested())
            return false;
        const ssize_t got =
            ::read(file.get(), buffer.data() + size,
                   std::min(buffer.capacity() - linePadding - size, SEARCH_PIECE_SIZE));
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
    std::fill_n(buffer.data() + size, linePadding, '\0');
    return true;
}

// Where the piece of `text` that begins at `begin` ends: at the start of the first line that
// begins SEARCH_PIECE_SIZE bytes or more after it, or at the text's end. No match crosses a line
// end, so the pieces give the matches of the whole, unless the query names the text's ends: a
// piece's beginning would be one for it, so such a text is searched whole.
std::size_t pieceEnd(std::string_view text, std::size_t begin, const CompiledQuery& query) {
    if (text.size() - begin <= SEARCH_PIECE_SIZE || query.namesTextEnds())
        return text.size();
    const std::size_t lineEnd = findLineEnd(text, begin + SEARCH_PIECE_SIZE - 1);
    return lineEnd == text.size() ? lineEnd : nextLineStart(text, lineEnd);
}

} // namespace

void collectMatches(std::string_view path, std::string_view bytes, const CompiledQuery& query,
                    MatchScratch& scratch, FileMatches& file, std::stop_token stop,
                    std::size_t limit) {
    if (query.query().namesOnly) {
        collectNameMatch(path, query, scratch, file);
        return;
    }
    file.path = path;
    // The encoding is the whole file's, whichever piece is searched.
    const SourceDecoding source = sourceDecodingOf(bytes);
    const std::string_view text = bytes.substr(source.skipped);
    int line = 1;
    for (std::size_t begin = 0;;) {
        const std::size_t end = pieceEnd(text, begin, query);
        const TextMatches found = query.find(text.substr(begin, end - begin), source.charset,
                                             scratch, limit - file.matches.size());
        LineCursor cursor(found.text, found.encoding, line);
        for (const ByteRange& range : found.ranges)
            cursor.add(file, range);
        if (end == text.size() || stop.stop_requested() || file.matches.size() == limit)
            return;
        line += static_cast<int>(countLineEnds(text, begin, end));
        begin = end;
    }
}

namespace {

constexpr std::size_t publishedTogether = 32;

// Feeds the paths to search, in order, to `add`; false with `error` set when it cannot.
using FileSource = std::function<bool(const std::function<void(std::string&&)>& add,
                                      const UnreadableFolder& unreadable, std::error_code& error)>;

// The search proper: one thread lists the files while the others search those listed so far,
// and the calling thread hands the results on in the order of the list.
SearchSummary search(const CompiledQuery& query, const FileSource& source,
                     const SearchSink& deliver, const SearchOptions& options) {
    const std::stop_token& stop = options.stop;
    struct Slot {
        FileMatches matches;
        std::error_code error;
        bool done = false;
    };
    // Deques, so that a path stays where it is while more are listed.
    std::deque<std::string> paths;
    std::deque<Slot> slots;
    // Delivered files whose buffers the workers fill again, instead of allocating anew.
    std::vector<FileMatches> spare;
    bool listed = false;
    std::error_code listError;
    std::vector<UnreadableFile> unreadableFolders;
    std::size_t nextFile = 0;
    // The file the calling thread waits for; only its end is worth a wake-up.
    std::size_t awaited = 0;
    std::size_t idleWorkers = 0;
    std::size_t heldBack = 0; // searching threads waiting for the files ahead to be delivered
    std::mutex mutex;
    std::condition_variable listedMore;
    std::condition_variable ready;
    std::condition_variable room;
    const std::stop_callback wakeOnStop(stop, [&] {
        const std::lock_guard lock(mutex);
        listedMore.notify_all();
        ready.notify_all();
        room.notify_all();
    });

    const auto list = [&] {
        // Paths go to the workers in groups, which saves the walk a wake-up per file.
        std::vector<std::string> group;
        const auto publish = [&] {
            const std::lock_guard lock(mutex);
            for (std::string& path : group) {
                paths.push_back(std::move(path));
                slots.emplace_back();
            }
            group.clear();
            if (idleWorkers > 0)
                listedMore.notify_all();
        };
        std::error_code error;
        const bool complete = source(
            [&](std::string&& path) {
                group.push_back(std::move(path));
                if (group.size() == publishedTogether)
                    publish();
            },
            [&](std::string&& folder, std::error_code why) {
                const std::lock_guard lock(mutex);
                unreadableFolders.push_back({std::move(folder), why});
            },
            error);
        publish();
        {
            const std::lock_guard lock(mutex);
            listed = true;
            if (!complete)
                listError = error;
        }
        listedMore.notify_all();
        ready.notify_all();
    };
    const unsigned workers =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t mostAhead = SEARCH_FILES_AHEAD_PER_THREAD * workers;
    const auto work = [&] {
        MatchScratch scratch;
        FileBuffer buffer;
        std::unique_lock lock(mutex);
        for (;;) {
            ++idleWorkers;
            listedMore.wait(
                lock, [&] { return nextFile < paths.size() || listed || stop.stop_requested(); });
            --idleWorkers;
            if (nextFile == paths.size() || stop.stop_requested())
                return;
            // The file awaited is never held back: it is at most nextFile.
            if (nextFile >= awaited + mostAhead) {
                ++heldBack;
                room.wait(lock,
                          [&] { return nextFile < awaited + mostAhead || stop.stop_requested(); });
                --heldBack;
                continue;
            }
            const std::size_t i = nextFile++;
            const std::string& path = paths[i];
            FileMatches matches;
            if (!spare.empty()) {
                matches = std::move(spare.back());
                spare.pop_back();
            }
            lock.unlock();
            std::error_code error;
            std::size_t size = 0;
            if (query.query().namesOnly)
                collectNameMatch(path, query, scratch, matches);
            else if (readWhole(path, buffer, size, error, stop))
                collectMatches(path, std::string_view(buffer.data(), size), query, scratch, matches,
                               stop, options.matchLimit);
            if (options.prepare && !matches.matches.empty())
                options.prepare(matches);
            lock.lock();
            slots[i] = {std::move(matches), error, true};
            if (i == awaited)
                ready.notify_one();
        }
    };

    std::vector<std::jthread> threads;
    threads.emplace_back(list);
    for (unsigned t = 0; t < workers; ++t)
        threads.emplace_back(work);

    SearchSummary summary;
    std::unique_lock lock(mutex);
    for (std::size_t next = 0; !stop.stop_requested();) {
        awaited = next;
        ready.wait(lock, [&] {
            return (next < slots.size() && slots[next].done) || (listed && next == paths.size()) ||
                   stop.stop_requested();
        });
        if (stop.stop_requested() || next == paths.size())
            break;
        std::vector<FileMatches> batch;
        for (; next < slots.size() && slots[next].done; ++next) {
            if (slots[next].error)
                summary.unreadable.push_back({paths[next], slots[next].error});
            if (!slots[next].matches.matches.empty())
                batch.push_back(std::move(slots[next].matches));
        }
        // The files taken for delivery hold the search back no longer; the searching threads
        // go on once half the files ahead are delivered, not on every file.
        awaited = next;
        if (heldBack > 0 && nextFile <= awaited + mostAhead / 2)
            room.notify_all();
        lock.unlock();
        if (!batch.empty())
            deliver(batch);
        for (FileMatches& file : batch) {
            file.matches.clear();
            file.texts.clear();
            file.prepared.clear();
        }
        lock.lock();
        std::move(batch.begin(), batch.end(), std::back_inserter(spare));
    }
    summary.cancelled = stop.stop_requested();
    summary.archiveError = listError;
    summary.unreadable.insert(summary.unreadable.end(), unreadableFolders.begin(),
                              unreadableFolders.end());
    lock.unlock();
    return summary;
}

} // namespace

SearchSummary searchFiles(const CompiledQuery& query, const std::vector<std::string>& files,
                          const SearchSink& deliver, const SearchOptions& options) {
    return search(
        query,
        [&](const std::function<void(std::string &&)>& add, const UnreadableFolder&,
            std::error_code&) {
            for (const std::string& file : files)
                add(std::string(file));
            return true;
        },
        deliver, options);
}

SearchSummary searchArchive(const CompiledQuery& query, std::string_view location,
                            const SearchSink& deliver, const SearchOptions& options) {
    return search(
        query,
        [&](const std::function<void(std::string &&)>& add, const UnreadableFolder& unreadable,
            std::error_code& error) {
            return walkArchiveFiles(location, add, error, options.stop, unreadable);
        },
        deliver, options);
}

} // namespace quelltruhe
