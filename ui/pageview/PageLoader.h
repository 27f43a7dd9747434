#pragma once
// Makes pages and reads them into page models on a thread of its own, so that a large page never
// holds up the program's thread. Only the newest request counts: an older one is stopped at the
// next piece of its page and never delivered, and requests made while one is under way do not
// wait for it.

#include "ui/pageview/MemoryReadier.h"
#include "ui/pageview/PageModel.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quelltruhe {

class PageLoader {
  public:
    // The page a source writes, piece by piece.
    class PageBuffer {
      public:
        // Makes room for a page of about `bytes` at once, so that it need not be moved as it
        // grows, and readies that room ahead of the writes.
        void expect(std::size_t bytes);
        // Takes the next piece; false when the page is no longer wanted, and the source should
        // stop.
        bool write(std::string_view piece);

      private:
        friend class PageLoader;
        PageBuffer(const PageLoader& loader, std::uint64_t request, const std::stop_token& stop)
            : m_loader(loader), m_request(request), m_stop(stop) {}

        // Readies the room after the page for its next pieces.
        void readyRoom();

        const PageLoader& m_loader;
        std::uint64_t m_request;
        const std::stop_token& m_stop;
        std::string m_page;
        // Declared after the page, so that it stops before the page goes.
        MemoryReadier m_room;
    };
    // Writes a whole page on the loader's thread.
    using PageSource = std::function<void(PageBuffer& page)>;
    // Called on the loader's thread with a request's number and its page (null for a page
    // without bytes), unless a newer request was made meanwhile.
    using Delivery = std::function<void(std::uint64_t request, std::shared_ptr<const PageModel>)>;

    explicit PageLoader(Delivery deliver);
    // Stops the request under way and waits for the thread; nothing is delivered afterwards.
    ~PageLoader();
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    // Replaces any earlier request; returns its number, which is never 0.
    std::uint64_t load(PageSource source);
    // Drops any request: none made so far is delivered. A delivery that is on its way already
    // is the receiver's to drop, by its number.
    void cancel();

  private:
    void run(std::stop_token stop);
    // Whether the page of `request` still counts.
    bool wanted(std::uint64_t request, const std::stop_token& stop) const;
    bool requestWaiting() const;

    Delivery m_deliver;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    // The request waiting for the thread, if any.
    PageSource m_waiting;
    std::uint64_t m_newest = 0;
    // Started by the first request: a window that never shows a page has no thread for it.
    std::jthread m_thread;
};

} // namespace quelltruhe
