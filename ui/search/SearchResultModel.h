#pragma once
// The rows of the archive search's results list: file, line and the line with its match.

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

namespace quelltruhe {

struct SearchResultRow {
    std::string path; // bytes, as the commands open it
    int line = 0;     // 0 for a name match
    int column = 0;   // 1-based, in characters
    int length = 0;   // in characters
    QString text;     // the line, or the name for a name match
};

// The UTF-16 index of the character at 1-based character `column` of `text`.
int utf16Index(QStringView text, int column);

class SearchResultModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display and tool tip: "path:line: text"; the delegate draws the match marked.
    QVariant data(const QModelIndex& index, int role) const override;

    using Batch = std::vector<SearchResultRow>;

    const SearchResultRow& row(int index) const;
    static QString location(const SearchResultRow& row);

    void clear();
    // The batches' rows after those there are, in their order.
    void append(std::vector<Batch>&& batches);

  private:
    // The rows in the batches they came in, so that adding rows moves none: moving the rows of
    // a search into one vector took most of the window's time spent on its results.
    std::vector<Batch> m_batches;
    std::vector<int> m_batchStarts; // the row each batch begins with
    int m_rowCount = 0;
};

} // namespace quelltruhe
