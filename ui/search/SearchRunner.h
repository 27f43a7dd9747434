#pragma once
// Runs the archive search in a thread of its own, one search at a time: a new search cancels
// the one before. Results arrive on the object's thread, through the event processing.

#include "search/SearchQuery.h"
#include "ui/search/SearchResultModel.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <thread>

namespace quelltruhe {

class SearchRunner : public QObject {
    Q_OBJECT
  public:
    // More rows than a list can usefully show; the search stops at a match beyond them.
    static constexpr int MAX_ROWS = 100000;

    // `rows` gets the next results of the current search; `finished` its end, with "" or what
    // went wrong (an invalid regular expression, no archive), whether it found more matches than
    // MAX_ROWS, and the files and folders it could not read, each as "path: reason".
    using Finished =
        std::function<void(const QString& error, bool truncated, const QStringList& unreadable)>;
    SearchRunner(std::function<void(std::vector<SearchResultRow>&&)> rows, Finished finished);
    // Stops the search and waits for its thread.
    ~SearchRunner() override;

    void start(const SearchQuery& query);
    void stop();

  private:
    void run(const SearchQuery& query, std::stop_token stop, quint64 generation);

    std::function<void(std::vector<SearchResultRow>&&)> m_rows;
    Finished m_finished;
    quint64 m_generation = 0; // only touched on the object's thread
    std::jthread m_thread;
};

} // namespace quelltruhe
