#include "ui/search/SearchResultModel.h"

#include "highlight/ArchiveLocation.h"
#include "ui/TextCodec.h"

#include <string_view>

namespace quelltruhe {

int utf16Index(QStringView text, int column) {
    int index = 0;
    for (int c = 1; c < column && index < text.size(); ++c)
        index += text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return index;
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString SearchResultModel::location(const SearchResultRow& row) {
    // Below the archive folder, which every path begins with: the list is narrow.
    const std::string_view folder = ARCHIVE_FOLDER;
    std::string_view shown = row.path;
    if (shown.starts_with(folder))
        shown.remove_prefix(folder.size());
    const QString path = shownPath(shown);
    return row.line == 0 ? path
                         : path + QLatin1Char(':') + QString::number(row.line) + QLatin1Char(':');
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    // The tool tip shows the whole row, which a narrow list cuts off.
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const SearchResultRow& found = row(index.row());
    return found.line == 0 ? location(found) : location(found) + QLatin1Char(' ') + found.text;
}

void SearchResultModel::clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void SearchResultModel::append(std::vector<SearchResultRow>&& rows) {
    if (rows.empty())
        return;
    beginInsertRows({}, rowCount(), rowCount() + int(rows.size()) - 1);
    std::move(rows.begin(), rows.end(), std::back_inserter(m_rows));
    endInsertRows();
}

} // namespace quelltruhe
