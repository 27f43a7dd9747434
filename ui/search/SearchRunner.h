#pragma once
// Runs the archive search in a thread of its own: a new search cancels the one before, whose
// results are dropped from then on. Results arrive on the object's thread, through the event
// processing.

#include "search/SearchQuery.h"
#include "ui/search/SearchResultModel.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <thread>

namespace quelltruhe {

class SearchRunner : public QObject {
    Q_OBJECT
  public:
    // More rows than a list can usefully show; the search stops there.
    static constexpr int MAX_ROWS = 100000;

    // `rows` gets the next results of the current search; `finished` its end, with "" or what
    // went wrong (an invalid regular expression, no archive), whether it stopped at MAX_ROWS, and
    // the files and folders it could not read, each as "path: reason".
    using Finished =
        std::function<void(const QString& error, bool truncated, const QStringList& unreadable)>;
    SearchRunner(std::function<void(std::vector<SearchResultRow>&&)> rows, Finished finished);
    // Stops the search and waits for its thread and those of the searches cancelled before.
    ~SearchRunner() override;

    void start(const SearchQuery& query);
    // Cancels the search without waiting for its thread.
    void stop();

  private:
    void run(const SearchQuery& query, std::stop_token stop, quint64 generation);

    std::function<void(std::vector<SearchResultRow>&&)> m_rows;
    Finished m_finished;
    quint64 m_generation = 0; // only touched on the object's thread
    std::jthread m_thread;
    // Waits for the threads of cancelled searches: one still finishes the files it has in hand,
    // which a keystroke waited for, up to 50 ms with 100,000 rows.
    QThreadPool m_ending;
};

} // namespace quelltruhe
