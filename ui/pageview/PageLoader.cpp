#include "ui/pageview/PageLoader.h"

#include "ui/pageview/PageParser.h"

#include <algorithm>
#include <utility>

namespace quelltruhe {
namespace {

constexpr std::size_t MIN_GROWTH = 64 * 1024;

} // namespace

PageLoader::PageLoader(Delivery deliver) : m_deliver(std::move(deliver)) {}

// The thread goes first (it is the last member): its stop request ends the page under way at
// its next piece.
PageLoader::~PageLoader() = default;

std::uint64_t PageLoader::load(PageSource source) {
    std::uint64_t request = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = std::move(source);
        request = ++m_newest;
    }
    if (!m_thread.joinable()) {
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    m_wake.notify_one();
    return request;
}

void PageLoader::cancel() {
    const std::lock_guard lock(m_mutex);
    m_waiting = nullptr;
    ++m_newest;
}

void PageLoader::PageBuffer::expect(std::size_t bytes) {
    m_room.stop(); // the room may move
    m_page.reserve(bytes);
    readyRoom();
}

void PageLoader::PageBuffer::readyRoom() {
    m_room.start(m_page.data() + m_page.size(), m_page.capacity() - m_page.size());
}

bool PageLoader::PageBuffer::write(std::string_view piece) {
    if (!m_loader.wanted(m_request, m_stop)) {
        return false;
    }
    // A page larger than expected grows with room for the closing lines, which come in a small
    // piece after a page of one long line. The room after the piece is readied once the piece is
    // in: readying the room that the copy writes at the same time would only slow it.
    if (m_page.size() + piece.size() > m_page.capacity()) {
        m_room.stop();
        m_page.reserve(m_page.size() + piece.size() + std::max(m_page.size() / 2, MIN_GROWTH));
        m_page.append(piece);
        readyRoom();
        return true;
    }
    m_page.append(piece);
    m_room.wroteUpTo(m_page.data() + m_page.size());
    return true;
}

bool PageLoader::requestWaiting() const {
    const std::lock_guard lock(m_mutex);
    return bool(m_waiting);
}

bool PageLoader::wanted(std::uint64_t request, const std::stop_token& stop) const {
    const std::lock_guard lock(m_mutex);
    return request == m_newest && !stop.stop_requested();
}

void PageLoader::run(std::stop_token stop) {
    // A page no longer wanted goes once the next one has been delivered: freeing a large page
    // takes long enough to hold the next one up.
    std::string abandoned;
    for (;;) {
        if (!requestWaiting()) {
            std::string().swap(abandoned);
        }
        PageSource source;
        std::uint64_t request = 0;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return bool(m_waiting); })) {
                return;
            }
            source = std::exchange(m_waiting, nullptr);
            request = m_newest;
        }
        PageBuffer page(*this, request, stop);
        source(page);
        page.m_room.stop(); // what is left of the room stays as it is
        if (!wanted(request, stop)) {
            abandoned = std::move(page.m_page);
            continue;
        }
        std::shared_ptr<const PageModel> model =
            page.m_page.empty()
                ? nullptr
                : PageParser::parse(page.m_page, 0, [&] { return !wanted(request, stop); });
        if (wanted(request, stop)) {
            m_deliver(request, std::move(model));
        }
        std::string().swap(abandoned);
    }
}

} // namespace quelltruhe
