#pragma once
// Appending the many small pieces of a scan to an AppendBuffer through a cursor of its own. The
// cursor is a value that the scan holds, which the compiler keeps in registers: the buffer's own
// fields sit in memory that every byte written might alias, so they would be read back after
// each piece. `finish` hands what was written back to the buffer.

#include "highlight/AppendBuffer.h"

#include <cstring>
#include <string_view>

namespace quelltruhe {

class AppendCursor {
  public:
    explicit AppendCursor(AppendBuffer& out)
        : m_out(&out), m_cursor(out.end()), m_limit(out.limit()) {}

    void finish() { m_out->setEnd(m_cursor); }

    [[gnu::always_inline]] void append(char c) {
        reserve(1);
        *m_cursor++ = c;
    }

    // Appends `length` bytes from `bytes`, readable as AppendBuffer::copyPadded asks.
    [[gnu::always_inline]] void appendPadded(const char* bytes, std::size_t length) {
        reserve(length + 32);
        m_cursor = AppendBuffer::copyPadded(m_cursor, bytes, length);
    }

    // For several pieces in a row: room for `length` bytes from the returned end on, written
    // through that pointer; `wroteUpTo` then takes the end the writer reached.
    [[gnu::always_inline]] char* roomFor(std::size_t length) {
        reserve(length);
        return m_cursor;
    }
    [[gnu::always_inline]] void wroteUpTo(char* end) { m_cursor = end; }

    // Where the next byte goes, as an offset that stays valid when the buffer grows.
    std::size_t offset() const { return static_cast<std::size_t>(m_cursor - m_out->data()); }

    // Puts `text` in at `offset`, moving what was written after it.
    void insert(std::size_t offset, std::string_view text) {
        reserve(text.size());
        char* at = m_out->data() + offset;
        std::memmove(at + text.size(), at, static_cast<std::size_t>(m_cursor - at));
        std::memcpy(at, text.data(), text.size());
        m_cursor += text.size();
    }

  private:
    [[gnu::always_inline]] void reserve(std::size_t more) {
        if (more > static_cast<std::size_t>(m_limit - m_cursor))
            grow(more);
    }

    void grow(std::size_t more) {
        m_out->setEnd(m_cursor);
        m_out->makeRoom(more);
        m_cursor = m_out->end();
        m_limit = m_out->limit();
    }

    AppendBuffer* m_out;
    char* m_cursor;
    char* m_limit;
};

} // namespace quelltruhe
