#include "ui/pageview/MemoryReadier.h"

#include <algorithm>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace quelltruhe {
namespace {

// Small enough that a stop request is seen at once and that the process's other threads, which
// wait while memory is being readied to map or unmap their own, are not held up; large enough
// that the calls cost nothing.
constexpr std::uintptr_t STEP = std::uintptr_t{256} << 10;
// How far ahead of the writer the memory is readied.
constexpr std::uintptr_t AHEAD = std::uintptr_t{8} << 20;

std::uintptr_t address(const char* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

void MemoryReadier::start(char* data, std::size_t size) {
    stop();
#if defined(MADV_POPULATE_WRITE)
    // Whole pages inside the range only: the pages at its ends may hold others' data.
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (address(data) + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (address(data) + size) / pageSize * pageSize;
    // A small buffer costs its writer less than the thread would.
    if (end <= first || end - first < STEP) {
        return;
    }
    m_written = address(data);
    m_thread = std::jthread(
        [this, first, end](const std::stop_token& stopped) { ready(first, end, stopped); });
#else
    (void)data; // the system has no way to do it
    (void)size;
#endif
}

#if defined(MADV_POPULATE_WRITE)
void MemoryReadier::ready(std::uintptr_t first, std::uintptr_t end,
                          const std::stop_token& stopped) {
    for (std::uintptr_t at = first; at < end; at += STEP) {
        for (std::uintptr_t written = m_written; at >= written + AHEAD; written = m_written) {
            if (stopped.stop_requested()) {
                return;
            }
            m_written.wait(written);
        }
        // An older system without this request, or no memory left: the writer faults as it
        // would have anyway.
        if (stopped.stop_requested() ||
            ::madvise(reinterpret_cast<void*>(at), std::min(STEP, end - at), MADV_POPULATE_WRITE) !=
                0) {
            return;
        }
    }
}
#endif

void MemoryReadier::wroteUpTo(const char* end) {
    // Told a step at a time, so that a writer of many small pieces seldom wakes the thread.
    if (!m_thread.joinable() || address(end) < m_written + STEP) {
        return;
    }
    m_written = address(end);
    m_written.notify_one();
}

void MemoryReadier::stop() {
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.request_stop();
    m_written = std::numeric_limits<std::uintptr_t>::max() - AHEAD;
    m_written.notify_one();
    m_thread.join();
}

} // namespace quelltruhe
