#pragma once
// Cutting a file into lines, for the line reader and the page builder. The page builder calls
// forEachPaddedLine with its own callable, which saves a call through std::function per line.

#include "highlight/LinePadding.h"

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

// Opens the file at `path` and calls `chunk` with its bytes piece by piece; each piece is followed
// by linePadding readable bytes. `size` is the file's size from before the first piece on.
// Returns false, with `error` set, when the file cannot be opened, is a folder, or reading stops
// before its end.
bool readChunks(const std::string& path, std::size_t& size,
                const std::function<void(std::string_view)>& chunk, std::error_code& error);

// The first line end (LF, CR or a zero byte) at or after `from`, or the end of `bytes`; looks at
// sixteen bytes at a time, which the padding after each chunk allows.
inline std::size_t findLineEnd(std::string_view bytes, std::size_t from) {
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

// Cuts a byte stream, fed in padded chunks of any size, into lines. A line that spans chunks is
// gathered in m_partial; lines inside one chunk are handed on without copying.
template <typename Line> class LineSplitter {
  public:
    // `expectedSize` is the size of the whole stream: a line longer than a chunk gets that much
    // room at once instead of growing chunk by chunk.
    LineSplitter(Line& line, const std::size_t& expectedSize)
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

    Line& m_line;
    const std::size_t& m_expectedSize;
    std::string m_partial;
    bool m_pending = false;
    bool m_afterCarriageReturn = false;
};

// Calls `line` for each line of the file, as forEachLine does; each view is followed by
// linePadding readable bytes. `sized` is told the file's size before the first line, so that a
// caller can make room without asking the file system a second time.
template <typename Sized, typename Line>
bool forEachPaddedLine(const std::string& path, Sized&& sized, Line&& line,
                       std::error_code& error) {
    std::size_t size = 0;
    bool first = true;
    LineSplitter<std::remove_reference_t<Line>> splitter(line, size);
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

template <typename Line>
bool forEachPaddedLine(const std::string& path, Line&& line, std::error_code& error) {
    return forEachPaddedLine(
        path, [](std::size_t) {}, line, error);
}

} // namespace quelltruhe
