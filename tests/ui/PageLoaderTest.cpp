#include "ui/pageview/PageLoader.h"

#include <QTest>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using quelltruhe::PageLoader;

namespace {

std::string pageTitled(const std::string& title) {
    return "<html><head><title>" + title + "</title></head><body><pre>" + title +
           "</pre></body></html>";
}

// The loader's deliveries as "number title" ("number -" for no page), gathered from its thread.
class Deliveries {
  public:
    PageLoader::Delivery receiver() {
        return [this](std::uint64_t request, std::shared_ptr<const quelltruhe::PageModel> page) {
            const std::lock_guard lock(m_mutex);
            m_seen.push_back(std::to_string(request) + ' ' +
                             (page ? page->title().toStdString() : std::string("-")));
            m_arrived.notify_all();
        };
    }
    // The deliveries once there are `count`, or those there are after a generous wait.
    std::vector<std::string> awaited(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_seen.size() >= count; });
        return m_seen;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_seen;
};

// A source that writes the first half of its page, then waits to be let go before it writes the
// rest; it tells whether the rest was still taken.
class HeldSource {
  public:
    explicit HeldSource(std::string page) : m_page(std::move(page)) {}
    PageLoader::PageSource source() {
        return [this](PageLoader::PageBuffer& page) {
            const std::string_view whole(m_page);
            if (!page.write(whole.substr(0, whole.size() / 2))) {
                return;
            }
            m_holding.set_value();
            m_release.get_future().wait();
            m_restTaken = page.write(whole.substr(whole.size() / 2));
        };
    }
    void waitUntilHolding() { m_holding.get_future().wait(); }
    void release() { m_release.set_value(); }
    // Set once the source ended.
    std::optional<bool> restTaken() const { return m_restTaken; }

  private:
    std::string m_page;
    std::promise<void> m_holding;
    std::promise<void> m_release;
    std::optional<bool> m_restTaken;
};

PageLoader::PageSource writing(const std::string& page) {
    return [page](PageLoader::PageBuffer& buffer) { (void)buffer.write(page); };
}

} // namespace

class PageLoaderTest : public QObject {
    Q_OBJECT
  private slots:
    void aNewerRequestStopsTheOneUnderWay();
    void cancelledRequestIsNeverDelivered();
    void destroyingStopsThePageUnderWay();
    void aLargePageArrivesAsWritten();
};

void PageLoaderTest::aNewerRequestStopsTheOneUnderWay() {
    Deliveries deliveries;
    PageLoader loader(deliveries.receiver());
    HeldSource first(pageTitled("A"));
    const std::uint64_t a = loader.load(first.source());
    first.waitUntilHolding();
    const std::uint64_t b = loader.load(writing(pageTitled("B")));
    QVERIFY(a != 0 && b != a);
    first.release();
    // One thread makes the pages in turn: a delivery of A would have come before B's.
    QCOMPARE(deliveries.awaited(1), std::vector<std::string>{std::to_string(b) + " B"});
    QCOMPARE(first.restTaken(), std::optional<bool>(false));
}

void PageLoaderTest::cancelledRequestIsNeverDelivered() {
    Deliveries deliveries;
    PageLoader loader(deliveries.receiver());
    HeldSource held(pageTitled("A"));
    (void)loader.load(held.source()); // cancelled below
    held.waitUntilHolding();
    loader.cancel();
    held.release();
    // A page without bytes comes as no page.
    const std::uint64_t empty = loader.load([](PageLoader::PageBuffer&) {});
    QCOMPARE(deliveries.awaited(1), std::vector<std::string>{std::to_string(empty) + " -"});
    QCOMPARE(held.restTaken(), std::optional<bool>(false));
}

void PageLoaderTest::destroyingStopsThePageUnderWay() {
    Deliveries deliveries;
    std::promise<void> writing;
    bool refused = false;
    {
        PageLoader loader(deliveries.receiver());
        (void)loader.load([&](PageLoader::PageBuffer& page) {
            writing.set_value();
            // An endless page: only the loader's end stops it.
            while (page.write("<span>x</span>")) {
            }
            refused = true;
        });
        writing.get_future().wait();
    }
    QVERIFY(refused);
    QVERIFY(deliveries.awaited(0).empty());
}

// A page of several MB, whose room is readied ahead of its writes and moves once the page
// outgrows what was expected: every line arrives as it was written.
void PageLoaderTest::aLargePageArrivesAsWritten() {
    std::promise<std::shared_ptr<const quelltruhe::PageModel>> arrived;
    PageLoader loader([&arrived](std::uint64_t, std::shared_ptr<const quelltruhe::PageModel> page) {
        arrived.set_value(std::move(page));
    });
    constexpr int LINES = 600000;
    (void)loader.load([](PageLoader::PageBuffer& page) {
        page.expect(std::size_t{4} << 20);
        std::string piece = "<html><body><pre>";
        for (int line = 0; line < LINES; ++line) {
            piece += "Zeile " + std::to_string(line) + "\r\n";
            if (piece.size() > 60000) {
                (void)page.write(piece); // a refused piece ends the test's wait below
                piece.clear();
            }
        }
        (void)page.write(piece + "</pre></body></html>");
    });
    auto delivered = arrived.get_future();
    QVERIFY(delivered.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
    const std::shared_ptr<const quelltruhe::PageModel> model = delivered.get();
    QVERIFY(model != nullptr);
    QCOMPARE(model->lineCount(), LINES);
    for (const int line : {0, 1, LINES / 2, LINES - 1}) {
        QCOMPARE(model->line(line).toString(), QStringLiteral("Zeile %1").arg(line));
    }
}

QTEST_GUILESS_MAIN(PageLoaderTest)
#include "PageLoaderTest.moc"
