/*
 * Shows a folder's rows and keeps them in step with the disk, the user and the program's own
 * calls. A location is split into folder and patterns, the folder is watched, and its rows are
 * then read into the model, either at once or on a worker thread started by the first paint.
 * m_backgroundRead tells which of these is still to come, and queries about rows go through
 * takeRowsRead() so that they never answer from a list still waiting for its rows. Changes on disk
 * arrive through the watcher and wait while the list is held.
 */
#include "ui/filelist/FileList.h"

#include "ui/filelist/DriveOverview.h"
#include "ui/filelist/FileListModel.h"
#include "ui/filelist/FolderReader.h"
#include "ui/filelist/FolderWatcher.h"
#include "ui/filelist/LocationText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace quelltruhe {

namespace {

constexpr int InitialColumnWidth = 100;

// The selection is what the program looks at, so it must not fade when the focus moves on.
void keepSelectionVisibleWithoutFocus(QWidget& widget) {
    // Only the colours for an inactive window or widget are overwritten, with those of the active
    // one.
    QPalette palette = widget.palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    widget.setPalette(palette);
}

} // namespace

FileList::FileList(QWidget* parent)
    : QTreeView(parent), m_model(new FileListModel(this)), m_watcher(new FolderWatcher(this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DragDrop);
    keepSelectionVisibleWithoutFocus(*this);

    QHeaderView* columns = header();
    columns->setStretchLastSection(false);
    for (int column = 0; column < FileListModel::ColumnCount; ++column)
        columns->resizeSection(column, InitialColumnWidth);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    // Column -1 shows no sort arrow until the user clicks a header. This comes before the
    // connection below, so the model is not asked to sort by it.
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    connect(columns, &QHeaderView::sortIndicatorChanged, m_model, &FileListModel::sort);

    connect(m_watcher, &FolderWatcher::changed, this, &FileList::refreshFromDisk);
}

// The worker's last act is to post to this object, which must still be there for it.
FileList::~FileList() {
    // The future is valid only from the start of a background read until its rows are taken, so a
    // list without such a read does not wait here.
    if (m_rowsRead.valid())
        m_rowsRead.wait();
}

void FileList::bind(const std::string& locationText) {
    setLocation(locationText);
    reread();
}

void FileList::bindInBackground(const std::string& locationText) {
    setLocation(locationText);
    // The drive overview has no folder to read and is filled at once.
    if (m_folder.empty()) {
        reread();
        return;
    }
    m_refreshPending = false;
    // Rows of the former folder must not stay on show under the new location while the read is
    // pending.
    m_model->setRows({});
    m_backgroundRead = BackgroundRead::AfterFirstPaint;
}

void FileList::startBackgroundRead() {
    // Several paints may each have queued this call, and a query may have read the rows since;
    // only the first call that still finds the read due starts it.
    if (m_backgroundRead != BackgroundRead::AfterFirstPaint)
        return;
    m_backgroundRead = BackgroundRead::Running;
    // The worker gets its own copies of folder and patterns, because the members may change while
    // it reads. It uses the list itself only to post to it.
    m_rowsRead = std::async(std::launch::async, [this, folder = m_folder, patterns = m_patterns] {
        std::vector<FileEntry> rows = readFolder(folder, patterns);
        // The rows travel in the future, not in this call, so that a query can fetch them earlier.
        // The call then finds the state None and does nothing.
        QMetaObject::invokeMethod(
            this, [this] { takeRowsRead(); }, Qt::QueuedConnection);
        return rows;
    });
}

void FileList::setLocation(const std::string& locationText) {
    Location location = parseLocation(locationText);
    m_folder = std::move(location.folder);
    m_patterns = std::move(location.patterns);
    // Before the folder is read, so that no change falls between the two.
    m_watcher->watch(m_folder);
}

void FileList::takeRowsRead() const {
    // The state is None before the rows are fetched, so a query made while the model takes them
    // does not fetch again. A read not yet started is done here on the calling thread; one under
    // way is waited for.
    switch (std::exchange(m_backgroundRead, BackgroundRead::None)) {
    case BackgroundRead::AfterFirstPaint:
        m_model->setRows(readFolder(m_folder, m_patterns));
        break;
    case BackgroundRead::Running:
        m_model->setRows(m_rowsRead.get());
        break;
    case BackgroundRead::None:
        break;
    }
}

std::string FileList::folderText() const {
    return m_folder;
}

int FileList::selectedIndex() const {
    takeRowsRead();
    return selectedRow();
}

int FileList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int FileList::rowState(int index) const {
    takeRowsRead();
    if (index < 0 || index >= itemCount())
        return 0;
    // A selected file gives 1 | 4 = 5, a selected folder 2 | 4 = 6.
    const int kind = m_model->entry(index).kind == FileEntry::Kind::File ? FileRow : OtherRow;
    return selectionModel()->isRowSelected(index) ? kind | SelectedRow : kind;
}

std::string FileList::itemName(int index) const {
    if (index == -1) {
        const QString title =
            m_model->headerData(FileListModel::NameColumn, Qt::Horizontal).toString();
        return title.toStdString();
    }
    if (index < 0 || index >= itemCount())
        return {};
    return m_model->entry(index).name;
}

int FileList::itemCount() const {
    takeRowsRead();
    return m_model->rowCount();
}

void FileList::markSelected(int index) {
    takeRowsRead();
    // Silences selectionChanged() on both ways out and then restores the former value.
    const QScopedValueRollback quiet(m_quiet, true);
    if (index < 0 || index >= itemCount()) {
        // A row that does not exist clears the selection; rereadKeepingPlace() relies on this when
        // the selected entry is gone from the folder.
        selectionModel()->clearSelection();
        return;
    }
    // Making the row current would scroll it into view.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(m_model->index(index, FileListModel::NameColumn),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
    setAutoScroll(autoScroll);
}

void FileList::setNameColumnWidth(int pixels) {
    // The window's layout arithmetic is unclamped and may ask for less than nothing.
    header()->resizeSection(FileListModel::NameColumn, std::max(pixels, 0));
}

void FileList::holdRefresh(bool hold) {
    m_refreshHeld = hold;
    // However many changes came while the list was held, they cost one re-read.
    if (!hold && m_refreshPending)
        rereadKeepingPlace();
}

void FileList::mousePressEvent(QMouseEvent* event) {
    // A double-click arrives as press, release, double-click, release. The flag drops the second
    // release, so listClicked() goes out once; a new press starts afresh.
    m_releaseEndsDoubleClick = false;
    // Other buttons stop here, so that a right click does not change the selection.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void FileList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    if (!std::exchange(m_releaseEndsDoubleClick, false))
        emit listClicked();
}

void FileList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    m_releaseEndsDoubleClick = true;
    openSelectedRow();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openSelectedRow();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FileList::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    // Once this paint is on the screen: a read beside the window's first paint slows it down.
    if (m_backgroundRead == BackgroundRead::AfterFirstPaint)
        QMetaObject::invokeMethod(this, &FileList::startBackgroundRead, Qt::QueuedConnection);
}

void FileList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    if (!m_quiet)
        emit listChanged();
}

void FileList::reread() {
    // The rows about to be read already include any change that was waiting.
    m_refreshPending = false;
    // A background read still to come would bring older rows.
    if (std::exchange(m_backgroundRead, BackgroundRead::None) == BackgroundRead::Running)
        m_rowsRead.get();
    m_model->setRows(m_folder.empty() ? readDriveOverview() : readFolder(m_folder, m_patterns));
}

std::string FileList::nameAt(int row) const {
    return row < 0 ? std::string() : m_model->entry(row).name;
}

// Entries are remembered by name because row numbers shift: if "a.pb" appears above the selected
// "b.pb" in row 5, "b.pb" is afterwards in row 6. Both names must be taken before reread()
// replaces the rows.
void FileList::rereadKeepingPlace() {
    // Rows still to come from a background read hold no selection yet; taking them here would
    // read the folder twice.
    const std::string selected = nameAt(selectedRow());
    // Rows that come or go above the view would move the rows under the user's pointer.
    const std::string top = nameAt(indexAt(QPoint(0, 0)).row());
    reread();
    if (!selected.empty())
        markSelected(m_model->rowNamed(selected));
    // The view stays where the new rows leave it if it was empty before or its top entry is no
    // longer listed. This follows markSelected(), which does not scroll.
    if (const int row = top.empty() ? -1 : m_model->rowNamed(top); row >= 0) {
        // Making the name column visible would undo a scroll to the right.
        const int across = horizontalScrollBar()->value();
        scrollTo(m_model->index(row, FileListModel::NameColumn), PositionAtTop);
        horizontalScrollBar()->setValue(across);
    }
}

void FileList::refreshFromDisk() {
    if (m_refreshHeld)
        m_refreshPending = true;
    else
        rereadKeepingPlace();
}

void FileList::openSelectedRow() {
    // Waits for a background read, so that the row and the entry below belong to the same rows.
    const int row = selectedIndex();
    if (row < 0)
        return;
    const FileEntry& entry = m_model->entry(row);
    switch (entry.kind) {
    case FileEntry::Kind::Parent:
        enterFolder(parentFolder(m_folder));
        break;
    case FileEntry::Kind::Folder:
        // In "Archiv/" the row "sub" leads to "Archiv/sub/"; the closing "/" is needed for the
        // next name to be appended.
        enterFolder(m_folder + entry.name + "/");
        break;
    case FileEntry::Kind::Drive:
    case FileEntry::Kind::Documents:
        enterFolder(entry.name);
        break;
    // Opening a file is not the list's task, so the row stays selected and nothing else happens.
    case FileEntry::Kind::File:
        break;
    }
}

// Moves to another folder but keeps the patterns, unlike setLocation(). The argument may refer to
// a name inside the model's rows, which reread() replaces, so it is copied first and not used
// after that. Listeners hear of the move last, when the new rows can be queried.
void FileList::enterFolder(const std::string& folder) {
    m_folder = folder;
    m_watcher->watch(m_folder);
    reread();
    emit listChanged();
}

} // namespace quelltruhe
