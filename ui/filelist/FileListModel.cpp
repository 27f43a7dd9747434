/*
 * Serves the file list to Qt's views from two vectors: the entries as given, and a permutation
 * telling which entry stands at each shown row. setRows() and sort() both rebuild the permutation
 * through arrangeRows() and leave the entries unmoved; data() and flags() reach an entry through
 * entry(). compareRows() decides the order from the same kilobyte counts and type texts that
 * data() shows. Const methods fill the mutable caches without a lock, so one model must not be
 * used from several threads at once.
 */
#include "ui/filelist/FileListModel.h"

#include "ui/filelist/NameOrder.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace quelltruhe {

namespace {

// Rounds up: 1 and 1024 bytes both give 1, 1025 give 2. Entries that are not files count as 0, so
// sorting by size leaves them tied and their names decide.
qint64 kilobytes(const FileEntry& entry) {
    return entry.kind == FileEntry::Kind::File ? (entry.size + 1023) / 1024 : 0;
}

bool isFile(const FileEntry& entry) {
    return entry.kind == FileEntry::Kind::File;
}

// Compares instead of subtracting, since the difference of two qint64 values can overflow and need
// not fit an int.
int threeWay(qint64 a, qint64 b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// The types the archive is about, named as its users name them.
const QString PUREBASIC_SOURCE = QStringLiteral("PureBasic-Quelltext");
const QString PUREBASIC_INCLUDE = QStringLiteral("PureBasic-Include");
const QString FOLDER_TYPE = QStringLiteral("Ordner");

// The locale's short date and time, without seconds even where the short time has them (the C
// locale does).
QString dateTimeWithoutSeconds(const QLocale& locale) {
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // The separator goes together with the seconds: "HH:mm:ss" becomes "HH:mm".
    time.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.dateFormat(QLocale::ShortFormat) + u' ' + time;
}

} // namespace

// The pattern is worked out once, from the default locale at construction; a later change of that
// locale does not alter it.
FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent), m_modifiedFormat(dateTimeWithoutSeconds(QLocale())) {}

void FileListModel::setRows(std::vector<FileEntry> rows) {
    beginResetModel();
    m_entries = std::move(rows);
    // Done inside the reset, so that no view sees m_shown still indexing the earlier entries.
    arrangeRows();
    endResetModel();
}

const FileEntry& FileListModel::entry(int row) const {
    return m_entries[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(row)])];
}

// Searches from the top and compares the exact bytes of `name`, not shownName. Where an entry is
// listed several times, the topmost row is returned.
int FileListModel::rowNamed(const std::string& name) const {
    for (int row = 0; row < rowCount(); ++row)
        if (entry(row).name == name)
            return row;
    return -1;
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // entry() does no bounds check of its own, so a foreign, invalid or outdated index has to be
    // turned away here.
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
    // Emitted before the persistent indexes are listed, because a view may create some in answer
    // to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes hold row numbers, so the entry under each is noted now; once
    // arrangeRows() has run, the old rows can no longer be traced to entries.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entriesBefore;
    for (const QModelIndex& index : before)
        entriesBefore.push_back(m_shown[static_cast<std::size_t>(index.row())]);

    m_sortColumn = column;
    m_sortOrder = order;
    arrangeRows();

    // The inverse of m_shown: for {2, 0, 1} it becomes {1, 2, 0}, so an index that stood on entry
    // 2 moves to row 0.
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

// "Main.PBI" gives "pbi" and "a.tar.gz" gives "gz"; a name without a dot gives an empty key.
QString FileListModel::typeKey(const FileEntry& entry) {
    const qsizetype dot = entry.shownName.lastIndexOf(u'.');
    return dot < 0 ? QString() : entry.shownName.mid(dot + 1).toLower();
}

// Ascending order of two rows other than the parent entry: <0, 0 or >0.
int FileListModel::compareRows(const FileEntry& a, const FileEntry& b) const {
    // Decided before the column is looked at, so files and other entries never mix. In descending
    // order the caller flips the sign, which puts the files first.
    if (isFile(a) != isFile(b))
        return isFile(a) ? 1 : -1;
    int order = 0;
    switch (m_sortColumn) {
    case SizeColumn:
        order = threeWay(kilobytes(a), kilobytes(b));
        break;
    case TypeColumn:
        order = compareNames(typeText(a), typeText(b));
        break;
    case ModifiedColumn:
        order = threeWay(a.modified, b.modified);
        break;
    // The name column ends up here: order stays 0 and the names decide below.
    default:
        break;
    }
    // Still 0 for names that differ only in letter case; the stable sort then keeps such rows in
    // the order given.
    return order != 0 ? order : compareNames(a.shownName, b.shownName);
}

QString FileListModel::text(const FileEntry& entry, int column) const {
    switch (column) {
    case NameColumn:
        return entry.shownName;
    case SizeColumn:
        return isFile(entry) ? QString::number(kilobytes(entry)) + QStringLiteral(" KB")
                             : QString();
    case TypeColumn:
        return typeText(entry);
    case ModifiedColumn:
        return entry.modified == FileEntry::NoTime
                   ? QString()
                   : QLocale().toString(QDateTime::fromMSecsSinceEpoch(entry.modified),
                                        m_modifiedFormat);
    default:
        return {};
    }
}

QString FileListModel::typeText(const FileEntry& entry) const {
    switch (entry.kind) {
    case FileEntry::Kind::Parent:
        return {};
    case FileEntry::Kind::Folder:
    case FileEntry::Kind::Documents:
        return FOLDER_TYPE;
    case FileEntry::Kind::Drive:
        if (m_driveType.isEmpty())
            m_driveType = m_types.mimeTypeForName(QStringLiteral("inode/mount-point")).comment();
        return m_driveType;
    case FileEntry::Kind::File:
        break;
    }
    const QString key = typeKey(entry);
    // Answered before the MIME database is asked, so its own idea of these extensions plays no
    // part.
    if (key == u"pb")
        return PUREBASIC_SOURCE;
    if (key == u"pbi")
        return PUREBASIC_INCLUDE;
    auto known = m_typeTexts.find(key);
    if (known == m_typeTexts.end()) {
        // The type comes from the name alone: reading the file's content would cost a read of
        // every file shown.
        known = m_typeTexts.insert(
            key, m_types.mimeTypeForFile(entry.shownName, QMimeDatabase::MatchExtension).comment());
    }
    return *known;
}

QIcon FileListModel::icon(const FileEntry& entry) const {
    switch (entry.kind) {
    case FileEntry::Kind::Drive:
        return m_icons.icon(QFileIconProvider::Drive);
    case FileEntry::Kind::File: {
        const QString key = typeKey(entry);
        auto cached = m_typeIcons.find(key);
        if (cached == m_typeIcons.end()) {
            // Looked up apart from typeText(), as sorting by type needs the texts of all files but
            // no icons.
            const QMimeType type =
                m_types.mimeTypeForFile(entry.shownName, QMimeDatabase::MatchExtension);
            cached = m_typeIcons.insert(key, typeIcon(type.iconName()));
        }
        return *cached;
    }
    // The parent entry and the documents folder share the folder icon.
    default:
        return m_icons.icon(QFileIconProvider::Folder);
    }
}

// QIcon::fromTheme(name, fallback) without making the fallback first: the plain file icon decodes
// several images, which a theme that has the type's icon never shows.
QIcon FileListModel::typeIcon(const QString& iconName) const {
    const QIcon themed = QIcon::fromTheme(iconName);
    // Both tests are needed: an icon from the theme can be non-null and still offer no image in
    // any size.
    const bool found = !themed.isNull() && !themed.availableSizes().isEmpty();
    return found ? themed : m_icons.icon(QFileIconProvider::File);
}

void FileListModel::arrangeRows() {
    // Starts from the given order each time, so the result does not depend on earlier sorts, and
    // column -1 needs nothing more.
    m_shown.resize(m_entries.size());
    std::iota(m_shown.begin(), m_shown.end(), 0);
    if (m_sortColumn < 0)
        return;
    // Parent entries move to the front and stay outside the sorted range, so a descending sort
    // cannot carry them to the end.
    const auto parentEnd = std::stable_partition(m_shown.begin(), m_shown.end(), [this](int i) {
        return m_entries[static_cast<std::size_t>(i)].kind == FileEntry::Kind::Parent;
    });
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Descending turns the comparison round instead of reversing the sorted rows, so equal rows
    // keep their given order both ways. The comparison must stay strict, as std::stable_sort
    // requires.
    std::stable_sort(parentEnd, m_shown.end(), [this, ascending](int left, int right) {
        const int order = compareRows(m_entries[static_cast<std::size_t>(left)],
                                      m_entries[static_cast<std::size_t>(right)]);
        return ascending ? order < 0 : order > 0;
    });
}

} // namespace quelltruhe
