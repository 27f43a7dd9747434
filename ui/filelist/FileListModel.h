#pragma once

#include "ui/filelist/FileEntry.h"

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <string>
#include <vector>

namespace quelltruhe {

// The file list's rows and columns. It sorts itself, so a row number here is the row as shown.
// Without a sort the rows keep the order they were given in. Type texts and icons are looked up
// only for the rows that are shown (or sorted by type), once per kind of file.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };

    explicit FileListModel(QObject* parent = nullptr);

    // Replaces every row (a model reset, so selections on the rows end) and sorts them as the
    // last sort() asked.
    void setRows(std::vector<FileEntry> rows);
    // The entry shown at a row; row must lie in [0, rowCount()).
    const FileEntry& entry(int row) const;
    // The row of the entry of that name, or -1.
    int rowNamed(const std::string& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The parent entry stays first. Ascending puts folders, drives and the documents folder
    // before files, each group in case-insensitive order of the column (Size by kilobytes,
    // Modified by time), ties by name. Descending reverses that. Column -1 restores the
    // order the rows were given in. The sort holds for later setRows() too.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Files and folders can be dragged; the parent entry, drives and the documents folder not.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // What a file type is remembered by: the name's last extension, lower-cased.
    static QString typeKey(const FileEntry& entry);
    QString text(const FileEntry& entry, int column) const;
    QString typeText(const FileEntry& entry) const;
    QIcon icon(const FileEntry& entry) const;
    QIcon typeIcon(const QString& iconName) const;
    int compareRows(const FileEntry& a, const FileEntry& b) const;
    void arrangeRows();

    // In the order given; m_shown maps a shown row to its index here.
    std::vector<FileEntry> m_entries;
    std::vector<int> m_shown;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_modifiedFormat;
    QFileIconProvider m_icons;
    QMimeDatabase m_types;
    // By typeKey(); the database and the icon theme are slow enough to be felt in a big folder.
    mutable QHash<QString, QString> m_typeTexts;
    mutable QHash<QString, QIcon> m_typeIcons;
    mutable QString m_driveType;
};

} // namespace quelltruhe
