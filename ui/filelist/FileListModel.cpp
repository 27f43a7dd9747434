#include "ui/filelist/FileListModel.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace quelltruhe {

namespace {

qint64 kilobytes(const FileEntry& entry) {
    return entry.kind == FileEntry::Kind::File ? (entry.size + 1023) / 1024 : 0;
}

bool isFile(const FileEntry& entry) {
    return entry.kind == FileEntry::Kind::File;
}

// Ascending order of two rows other than the parent entry: <0, 0 or >0.
int compareRows(const FileEntry& a, const FileEntry& b, int column) {
    if (isFile(a) != isFile(b))
        return isFile(a) ? 1 : -1;
    int order = 0;
    switch (column) {
    case FileListModel::SizeColumn:
        order = kilobytes(a) < kilobytes(b) ? -1 : kilobytes(a) > kilobytes(b) ? 1 : 0;
        break;
    case FileListModel::TypeColumn:
        order = QString::compare(a.typeText, b.typeText, Qt::CaseInsensitive);
        break;
    case FileListModel::ModifiedColumn:
        order = a.modified < b.modified ? -1 : b.modified < a.modified ? 1 : 0;
        break;
    default:
        break;
    }
    return order != 0 ? order : QString::compare(a.shownName, b.shownName, Qt::CaseInsensitive);
}

// The locale's short date and time, without seconds even where the short time has them (the C
// locale does).
QString dateTimeWithoutSeconds(const QLocale& locale) {
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.dateFormat(QLocale::ShortFormat) + u' ' + time;
}

} // namespace

FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent), m_modifiedFormat(dateTimeWithoutSeconds(QLocale())) {}

void FileListModel::setRows(std::vector<FileEntry> rows) {
    beginResetModel();
    m_entries = std::move(rows);
    arrangeRows();
    endResetModel();
}

const FileEntry& FileListModel::entry(int row) const {
    return m_entries[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(row)])];
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileEntry& shown = entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(shown, index.column());
    case Qt::DecorationRole:
        return index.column() == NameColumn ? QVariant(icon(shown)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant();
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QString titles[ColumnCount] = {QStringLiteral("Name"), QStringLiteral("Size"),
                                                QStringLiteral("Type"), QStringLiteral("Modified")};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return titles[section];
    // A first click on a header sorts ascending, whatever the last sorted column was.
    if (role == Qt::InitialSortOrderRole)
        return Qt::AscendingOrder;
    return {};
}

void FileListModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entriesBefore;
    for (const QModelIndex& index : before)
        entriesBefore.push_back(m_shown[static_cast<std::size_t>(index.row())]);

    m_sortColumn = column;
    m_sortOrder = order;
    arrangeRows();

    std::vector<int> rowOfEntry(m_shown.size());
    for (std::size_t row = 0; row < m_shown.size(); ++row)
        rowOfEntry[static_cast<std::size_t>(m_shown[row])] = static_cast<int>(row);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.append(this->index(rowOfEntry[static_cast<std::size_t>(entriesBefore[i])],
                                 before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return flags;
    const FileEntry::Kind kind = entry(index.row()).kind;
    if (kind == FileEntry::Kind::File || kind == FileEntry::Kind::Folder)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QString FileListModel::text(const FileEntry& entry, int column) const {
    switch (column) {
    case NameColumn:
        return entry.shownName;
    case SizeColumn:
        return isFile(entry) ? QString::number(kilobytes(entry)) + QStringLiteral(" KB")
                             : QString();
    case TypeColumn:
        return entry.typeText;
    case ModifiedColumn:
        return entry.modified.isValid() ? QLocale().toString(entry.modified, m_modifiedFormat)
                                        : QString();
    default:
        return {};
    }
}

QIcon FileListModel::icon(const FileEntry& entry) const {
    switch (entry.kind) {
    case FileEntry::Kind::Drive:
        return m_icons.icon(QFileIconProvider::Drive);
    case FileEntry::Kind::File: {
        auto cached = m_typeIcons.find(entry.iconName);
        if (cached == m_typeIcons.end())
            cached = m_typeIcons.insert(entry.iconName, typeIcon(entry.iconName));
        return *cached;
    }
    default:
        return m_icons.icon(QFileIconProvider::Folder);
    }
}

// QIcon::fromTheme(name, fallback) without making the fallback first: the plain file icon decodes
// several images, which a theme that has the type's icon never shows.
QIcon FileListModel::typeIcon(const QString& iconName) const {
    const QIcon themed = QIcon::fromTheme(iconName);
    const bool found = !themed.isNull() && !themed.availableSizes().isEmpty();
    return found ? themed : m_icons.icon(QFileIconProvider::File);
}

void FileListModel::arrangeRows() {
    m_shown.resize(m_entries.size());
    std::iota(m_shown.begin(), m_shown.end(), 0);
    if (m_sortColumn < 0)
        return;
    const auto parentEnd = std::stable_partition(m_shown.begin(), m_shown.end(), [this](int i) {
        return m_entries[static_cast<std::size_t>(i)].kind == FileEntry::Kind::Parent;
    });
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    std::stable_sort(parentEnd, m_shown.end(), [this, ascending](int left, int right) {
        const int order = compareRows(m_entries[static_cast<std::size_t>(left)],
                                      m_entries[static_cast<std::size_t>(right)], m_sortColumn);
        return ascending ? order < 0 : order > 0;
    });
}

} // namespace quelltruhe
