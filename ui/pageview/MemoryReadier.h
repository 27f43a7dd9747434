#pragma once
// Makes fresh memory ready for writing a little ahead of its writer, on a thread of its own: the
// first write to each page of a large buffer costs the writer a fault, which for a page of many
// MB takes about as long as making the page. The memory's content is never touched, so the writer
// may write while the thread runs. It keeps only a few MB ahead, so that a writer that stops early
// leaves little memory readied for nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace quelltruhe {

class MemoryReadier {
  public:
    MemoryReadier() = default;
    // Waits for the thread.
    ~MemoryReadier() { stop(); }
    MemoryReadier(const MemoryReadier&) = delete;
    MemoryReadier& operator=(const MemoryReadier&) = delete;

    // Starts on [data, data + size), after stopping any earlier range, which must then still be
    // there. Where the system cannot do it, or the range is small, nothing happens.
    void start(char* data, std::size_t size);
    // The writer has written up to `end`.
    void wroteUpTo(const char* end);
    // Stops the thread and waits for it, before the memory goes.
    void stop();

  private:
    // The thread's work; only where the system can ready memory.
    void ready(std::uintptr_t first, std::uintptr_t end, const std::stop_token& stopped);

    // Where the writer is, as told by wroteUpTo a step at a time.
    std::atomic<std::uintptr_t> m_written = 0;
    std::jthread m_thread;
};

} // namespace quelltruhe
