#pragma once
// Appending many small pieces to a std::string without a library call per piece: the string is
// grown ahead, written through a pointer and cut to what was written when the buffer goes.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace quelltruhe {

class AppendBuffer {
  public:
    // `expected` is a guess of how much will be appended; more is fine.
    AppendBuffer(std::string& target, std::size_t expected)
        : m_target(target), m_start(target.size()), m_size(m_start) {
        m_target.reserve(m_start + expected);
        grow(0);
    }
    AppendBuffer(const AppendBuffer&) = delete;
    AppendBuffer& operator=(const AppendBuffer&) = delete;
    ~AppendBuffer() { m_target.resize(m_size); }

    // Makes room for `expected` more bytes at once, when a better guess has come.
    void expect(std::size_t expected) {
        m_target.reserve(m_size + expected);
        m_data = m_target.data(); // the string may have moved
    }

    // What this buffer has appended so far.
    std::string_view appended() const {
        return std::string_view(m_data + m_start, m_size - m_start);
    }

    // Forgets what was appended, keeping the room, so that a buffer handed out in pieces is
    // zero-filled once.
    void rewind() { m_size = m_start; }

    // Inlined everywhere, so that appending a tag of known length is a few moves.
    [[gnu::always_inline]] void append(char c) {
        reserve(1);
        m_data[m_size++] = c;
    }

    [[gnu::always_inline]] void append(std::string_view text) {
        reserve(text.size());
        std::memcpy(m_data + m_size, text.data(), text.size());
        m_size += text.size();
    }

    // For a writer that keeps the end of what it wrote in a cursor of its own (AppendCursor):
    // where appending goes on, how far the room reaches, taking back what was written up to
    // `end`, and making room for `more` bytes after it.
    char* data() const { return m_data; }
    char* end() const { return m_data + m_size; }
    char* limit() const { return m_data + m_limit; }
    void setEnd(const char* end) { m_size = static_cast<std::size_t>(end - m_data); }
    void makeRoom(std::size_t more) { reserve(more); }

    // Copies `length` bytes from `bytes`, which must be readable up to a multiple of 32 past
    // `length` (32 at least), to `to`, writing up to 32 bytes past `length`: in blocks of 32,
    // which for short pieces is quicker than a library call or a loop. Returns the end of the
    // copy.
    [[gnu::always_inline]] static char* copyPadded(char* to, const char* bytes,
                                                   std::size_t length) {
        std::memcpy(to, bytes, 32);
        for (std::size_t at = 32; at < length; at += 32)
            std::memcpy(to + at, bytes + at, 32);
        return to + length;
    }

  private:
    [[gnu::always_inline]] void reserve(std::size_t more) {
        if (more > m_limit - m_size)
            grow(more);
    }

    // Grows with what this buffer has written, not with the whole target, so that a buffer per
    // line of a long page stays cheap, and by 64 KiB at most: resizing the string zero-fills the
    // new part, which is then written over while it is still in the cache. A step never goes past
    // the room reserved while `more` still fits in it, as that would move the whole page.
    void grow(std::size_t more) {
        const std::size_t step = std::min<std::size_t>(m_size - m_start + 256, 64 * 1024);
        const std::size_t room = m_target.capacity();
        m_limit = m_size + std::max(more, step);
        if (m_limit > room && m_size + more <= room)
            m_limit = room;
        m_target.resize(m_limit);
        m_data = m_target.data();
    }

    std::string& m_target;
    char* m_data = nullptr;
    std::size_t m_start;
    std::size_t m_size;
    std::size_t m_limit = 0;
};

} // namespace quelltruhe
