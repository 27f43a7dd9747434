#include "ui/search/SearchRunner.h"

#include "search/ArchiveSearch.h"
#include "ui/ProgramTexts.h"
#include "ui/TextCodec.h"
#include "ui/search/FreeElsewhere.h"

#include <QMetaObject>

namespace quelltruhe {

SearchRunner::SearchRunner(std::function<void(std::vector<SearchResultRow>&&)> rows,
                           Finished finished)
    : m_rows(std::move(rows)), m_finished(std::move(finished)) {}

SearchRunner::~SearchRunner() {
    stop();
}

void SearchRunner::stop() {
    ++m_generation;
    if (m_thread.joinable()) {
        m_thread.request_stop();
        // Every search thread looks at the stop request between files and between the pieces of
        // a large one, so this is short.
        m_thread.join();
    }
}

void SearchRunner::start(const SearchQuery& query) {
    stop();
    const quint64 generation = m_generation;
    m_thread = std::jthread(
        [this, query, generation](std::stop_token token) { run(query, token, generation); });
}

void SearchRunner::run(const SearchQuery& query, std::stop_token stop, quint64 generation) {
    // Results of a search that a newer one replaced are dropped where they arrive, and let go
    // off the window's thread.
    const auto post = [this, generation](auto work) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, work = std::move(work)]() mutable {
                if (generation == m_generation)
                    work();
                else
                    freeElsewhere(std::move(work));
            },
            Qt::QueuedConnection);
    };
    const CompiledQuery compiled = CompiledQuery::compile(query);
    if (!compiled.valid()) {
        post([this, error = QString::fromStdString(compiled.error())] {
            m_finished(QStringLiteral("Ungültiger regulärer Ausdruck: ") + error, false, {});
        });
        return;
    }
    std::stop_source enough;
    const std::stop_callback forward(stop, [&] { enough.request_stop(); });
    int count = 0;
    // A match beyond the rows shown: only then is the list short of any.
    bool more = false;
    const SearchSummary summary = searchArchive(
        compiled, ARCHIVE_PATTERN,
        [&](const std::vector<FileMatches>& files) {
            std::vector<SearchResultRow> rows;
            for (const FileMatches& file : files) {
                // A batch may hold the rows of hundreds of files; a cancelled search ends here.
                if (stop.stop_requested())
                    return;
                // The rows of one line share its text: a long line with thousands of matches
                // would otherwise be held once per match.
                QString text;
                std::size_t textBegin = std::string::npos;
                for (const SearchMatch& match : file.matches) {
                    if (count == MAX_ROWS) {
                        more = true;
                        break;
                    }
                    ++count;
                    if (match.textBegin != textBegin) {
                        const std::string_view bytes = file.textOf(match);
                        text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
                        textBegin = match.textBegin;
                    }
                    rows.push_back(
                        {std::string(file.path), match.line, match.column, match.length, text});
                }
            }
            if (more)
                enough.request_stop();
            // Rows of a search already replaced need not travel to be dropped.
            if (!stop.stop_requested())
                post([this, rows = std::move(rows)]() mutable { m_rows(std::move(rows)); });
        },
        {enough.get_token(), 0, {}, MAX_ROWS + 1});
    if (stop.stop_requested())
        return;
    const QString error = summary.archiveError
                              ? QString::fromUtf8(ARCHIVE_FOLDER) + QStringLiteral(": ") +
                                    QString::fromStdString(summary.archiveError.message())
                              : QString();
    QStringList unreadable;
    for (const UnreadableFile& file : summary.unreadable)
        unreadable << shownPath(file.path) + QStringLiteral(": ") +
                          QString::fromStdString(file.error.message());
    post([this, error, more, unreadable] { m_finished(error, more, unreadable); });
}

} // namespace quelltruhe
