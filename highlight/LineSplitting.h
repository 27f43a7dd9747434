#pragma once
// Cutting a file into lines, for the line reader and the page builder. The page builder calls
// forEachPaddedRun with its own callables, which saves a call through std::function per line, and
// takes the whole lines of a chunk at once.

#include "highlight/LinePadding.h"
#include "highlight/SourceBytes.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

#if defined(__SSE2__)
namespace lineSplittingDetail {
inline unsigned lineEndBits(__m128i x) {
    return static_cast<unsigned>(_mm_movemask_epi8(lineEndBytes(x)));
}
} // namespace lineSplittingDetail
#endif

// Opens the file at `path` and calls `chunk` with its bytes piece by piece; each piece is followed
// by linePadding readable bytes. `size` is the file's size from before the first piece on.
// Returns false, with `error` set, when the file cannot be opened, is a folder or no regular
// file (invalid_argument: a pipe or a device), or reading stops before its end.
bool readChunks(const std::string& path, std::size_t& size,
                const std::function<void(std::string_view)>& chunk, std::error_code& error);

// The first line end (LF, CR or a zero byte) at or after `from`, or the end of `bytes`; looks at
// sixteen bytes at a time, which the padding after each chunk allows.
inline std::size_t findLineEnd(std::string_view bytes, std::size_t from) {
#if defined(__SSE2__)
    for (; from < bytes.size(); from += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + from));
        if (const unsigned found = lineSplittingDetail::lineEndBits(x))
            return std::min(bytes.size(), from + static_cast<std::size_t>(std::countr_zero(found)));
    }
    return bytes.size();
#else
    while (from < bytes.size() && !endsLine(bytes[from]))
        ++from;
    return from;
#endif
}

// The last line end at or after `from`, or npos if there is none; looks at sixteen bytes at a
// time from the end backwards, as the last line of a chunk is short.
inline std::size_t findLastLineEnd(std::string_view bytes, std::size_t from) {
#if defined(__SSE2__)
    for (std::size_t end = bytes.size(); end > from;) {
        const std::size_t start = end - from >= 16 ? end - 16 : from;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + start));
        const unsigned found = lineSplittingDetail::lineEndBits(x) & ((1u << (end - start)) - 1);
        if (found != 0)
            return start + 31 - static_cast<std::size_t>(std::countl_zero(found));
        end = start;
    }
    return std::string_view::npos;
#else
    for (std::size_t at = bytes.size(); at > from; --at)
        if (endsLine(bytes[at - 1]))
            return at - 1;
    return std::string_view::npos;
#endif
}

// Calls `line` for each line of `run`, whole lines each ended by its line end.
template <typename Line> void forEachLineOfRun(std::string_view run, Line& line) {
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t end = findLineEnd(run, at);
        line(run.substr(at, end - at));
        at = nextLineStart(run, end);
    }
}

// For those who take a run of whole lines one line at a time.
template <typename Line> struct LinesOneByOne {
    Line& line;
    void operator()(std::string_view run) const { forEachLineOfRun(run, line); }
};

// Cuts a byte stream, fed in padded chunks of any size, into lines. The whole lines inside one
// chunk go to `lines` together, as a run that ends with a line end, without copying; a line that
// spans chunks is gathered in m_partial and goes to `line` on its own. A run may end with a CR
// whose LF begins the next chunk.
template <typename Line, typename Lines = LinesOneByOne<Line>> class LineSplitter {
  public:
    // `expectedSize` is the size of the whole stream: a line longer than a chunk gets that much
    // room at once instead of growing chunk by chunk.
    LineSplitter(Line& line, const std::size_t& expectedSize)
        : LineSplitter(line, Lines{line}, expectedSize) {}
    LineSplitter(Line& line, Lines lines, const std::size_t& expectedSize)
        : m_line(line), m_lines(lines), m_expectedSize(expectedSize) {}

    void feed(std::string_view bytes) {
        std::size_t at = 0;
        if (m_afterCarriageReturn && !bytes.empty() && bytes.front() == '\n')
            at = 1;
        m_afterCarriageReturn = false;
        if (m_pending && at < bytes.size()) {
            const std::size_t end = findLineEnd(bytes, at);
            if (end == bytes.size()) {
                gather(bytes.substr(at));
                return;
            }
            m_partial.append(bytes.substr(at, end - at));
            deliverGathered();
            at = afterLineEnd(bytes, end);
        }
        const std::size_t last = findLastLineEnd(bytes, at);
        if (last != std::string_view::npos) {
            m_lines(bytes.substr(at, last + 1 - at));
            at = afterLineEnd(bytes, last);
        }
        if (at < bytes.size())
            gather(bytes.substr(at));
    }

    // A last line without its line end still counts, as long as it holds a byte.
    void finish() {
        if (m_pending)
            deliverGathered();
    }

  private:
    std::size_t afterLineEnd(std::string_view bytes, std::size_t end) {
        m_afterCarriageReturn = bytes[end] == '\r' && end + 1 == bytes.size();
        return nextLineStart(bytes, end);
    }

    void gather(std::string_view bytes) {
        if (m_pending && m_partial.capacity() < m_expectedSize + linePadding)
            m_partial.reserve(m_expectedSize + linePadding);
        m_partial.append(bytes);
        m_pending = true;
    }

    void deliverGathered() {
        const std::size_t length = m_partial.size();
        m_partial.append(linePadding, '\0');
        m_line(std::string_view(m_partial).substr(0, length));
        m_partial.clear();
        m_pending = false;
    }

    Line& m_line;
    Lines m_lines;
    const std::size_t& m_expectedSize;
    std::string m_partial;
    bool m_pending = false;
    bool m_afterCarriageReturn = false;
};

// Reads the file at `path` and cuts it as LineSplitter does: `line` gets each line that spans
// chunks, `lines` each run of whole lines inside one; every view is followed by linePadding
// readable bytes. `sized` is told the file's size before the first line, so that a caller can
// make room without asking the file system a second time.
template <typename Sized, typename Line, typename Lines>
bool forEachPaddedRun(const std::string& path, Sized&& sized, Line&& line, Lines&& lines,
                      std::error_code& error) {
    std::size_t size = 0;
    bool first = true;
    LineSplitter<std::remove_reference_t<Line>, std::remove_reference_t<Lines>&> splitter(
        line, lines, size);
    const auto feed = [&](std::string_view chunk) {
        if (first)
            sized(size);
        first = false;
        splitter.feed(chunk);
    };
    if (!readChunks(path, size, feed, error))
        return false;
    splitter.finish();
    return true;
}

// Calls `line` for each line of the file, as forEachLine does; each view is followed by
// linePadding readable bytes.
template <typename Line>
bool forEachPaddedLine(const std::string& path, Line&& line, std::error_code& error) {
    return forEachPaddedRun(
        path, [](std::size_t) {}, line, LinesOneByOne<std::remove_reference_t<Line>>{line}, error);
}

} // namespace quelltruhe
