#include "ui/pageview/PageLoader.h"

#include "ui/pageview/PageParser.h"

#include <string>
#include <utility>

namespace quelltruhe {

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

bool PageLoader::wanted(std::uint64_t request, const std::stop_token& stop) const {
    const std::lock_guard lock(m_mutex);
    return request == m_newest && !stop.stop_requested();
}

void PageLoader::run(std::stop_token stop) {
    for (;;) {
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
        std::string page;
        source([&](std::string_view piece) {
            if (!wanted(request, stop)) {
                return false;
            }
            page.append(piece);
            return true;
        });
        if (!wanted(request, stop)) {
            continue;
        }
        std::shared_ptr<const PageModel> model = page.empty() ? nullptr : PageParser::parse(page);
        if (wanted(request, stop)) {
            m_deliver(request, std::move(model));
        }
    }
}

} // namespace quelltruhe
