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

    const SearchResultRow& row(int index) const { return m_rows[std::size_t(index)]; }
    static QString location(const SearchResultRow& row);

    void clear();
    void append(std::vector<SearchResultRow>&& rows);

  private:
    std::vector<SearchResultRow> m_rows;
};

} // namespace quelltruhe
