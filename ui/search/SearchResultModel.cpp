/*
 * Keeps the rows in the batches they arrive in and presents them to the view as one flat list.
 * Appending moves whole batches in and notes the row each begins with; a lookup searches those
 * starts. Clearing hands the old rows to another thread to be freed.
 */
#include "ui/search/SearchResultModel.h"

#include "highlight/ArchiveLocation.h"
#include "ui/TextCodec.h"
#include "ui/search/FreeElsewhere.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quelltruhe {

// A surrogate pair is one character but two units: for a pair followed by "ab", column 3 gives
// index 3. A column past the end gives the text's size.
int utf16Index(QStringView text, int column) {
    int index = 0;
    for (int c = 1; c < column && index < text.size(); ++c)
        index += text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return index;
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

const SearchResultRow& SearchResultModel::row(int index) const {
    // The last batch starting at or before `index` holds it: with starts 0, 5 and 9, row 7 is item
    // 2 of the second batch. `index` must be an existing row.
    const auto batch = std::upper_bound(m_batchStarts.begin(), m_batchStarts.end(), index) - 1;
    return m_batches[std::size_t(batch - m_batchStarts.begin())][std::size_t(index - *batch)];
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
    freeElsewhere(std::exchange(m_batches, {}));
    m_batchStarts.clear();
    m_rowCount = 0;
    endResetModel();
}

void SearchResultModel::append(std::vector<Batch>&& batches) {
    int added = 0;
    for (const Batch& batch : batches)
        added += int(batch.size());
    // Without rows, the range announced below would end before it begins.
    if (added == 0)
        return;
    beginInsertRows({}, m_rowCount, m_rowCount + added - 1);
    for (Batch& batch : batches) {
        if (batch.empty())
            continue;
        m_batchStarts.push_back(m_rowCount);
        // Counted before the move, which leaves the batch empty.
        m_rowCount += int(batch.size());
        m_batches.push_back(std::move(batch));
    }
    endInsertRows();
}

} // namespace quelltruhe
