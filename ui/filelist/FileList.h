#pragma once
// The archive's file list: a folder text plus wildcard patterns, read into rows (parent entry
// "..", sub-folders, then matching files, each group by name), or the drive overview while the
// folder text is "". Row indexes count from 0 as displayed. It follows its folder on disk through
// one watch on the folder, keeping the selected entry and the one at the top of its view.

#include "ui/filelist/FileEntry.h"

#include <QTreeView>
#include <future>
#include <string>
#include <vector>

namespace quelltruhe {

class FileListModel;
class FolderWatcher;

class FileList : public QTreeView {
    Q_OBJECT
  public:
    // Row state bits.
    static constexpr int FileRow = 1;
    static constexpr int OtherRow = 2;
    static constexpr int SelectedRow = 4;

    // A new list has no rows until its first bind().
    explicit FileList(QWidget* parent = nullptr);
    ~FileList() override;

    // Binds to a location text such as "Archiv/*.pb;*.pbi": folder up to the last "/", then
    // ";"-separated patterns. Re-reads before returning, clears the selection, reports nothing.
    void bind(const std::string& locationText);
    // The same, but the rows are read on a worker thread once the list has first been painted,
    // so that a big folder does not hold up the window's first paint; they appear when ready.
    // Every query below waits for them (or reads them at once), so the list answers as if bound
    // with bind().
    void bindInBackground(const std::string& locationText);

    // "Archiv/", "Archiv/sub/", "/media/stick/", or "" in the drive overview.
    std::string folderText() const;

    int selectedIndex() const;
    // FileRow or OtherRow, plus SelectedRow when selected; 0 for a row that does not exist.
    int rowState(int index) const;
    // First-column text as bytes; "" at or beyond itemCount(); -1 gives the column's title.
    std::string itemName(int index) const;
    int itemCount() const;
    // Selects a row without scrolling, moving the focus or reporting an event.
    void markSelected(int index);

    void setNameColumnWidth(int pixels);

    // While held, changes of the folder on disk wait; releasing applies a pending re-read.
    // The event loop holds the list while a command runs.
    void holdRefresh(bool hold);

  signals:
    // A left click anywhere in the list; the selection already reflects it.
    void listClicked();
    // The user changed the selection, or navigation changed the folder (after the re-read).
    void listChanged();
    // Rows of this list dropped on the row named `target` (a folder or ".."), by name.
    void rowsDropped(const std::vector<std::string>& names, const std::string& target);
    // Files of another program dropped on the list: their full paths.
    void filesDropped(const std::vector<std::string>& paths);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    // Drag and drop, in FileListDragDrop.cpp.
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

  private:
    enum class BackgroundRead { None, AfterFirstPaint, Running };

    void setLocation(const std::string& locationText);
    void startBackgroundRead();
    void reread();
    // For a change on disk: the entry that was selected stays selected, and the one at the top of
    // the view stays there, while they are listed.
    void rereadKeepingPlace();
    // The name of the entry at a row, "" for -1.
    std::string nameAt(int row) const;
    // Of the rows the model holds now, which may still lack those of a background read.
    int selectedRow() const;
    // Puts the rows of a background read into the model, once; a const query needs them too.
    void takeRowsRead() const;
    void refreshFromDisk();
    void openSelectedRow();
    void enterFolder(const std::string& folder);
    // What a drop at that place would do: accepted with its action, or ignored. Marks the
    // folder row that rows would move into.
    bool acceptDrop(QDropEvent& event);
    void markDropRow(int row);

    std::string m_folder;
    std::vector<std::string> m_patterns;
    FileListModel* m_model;
    FolderWatcher* m_watcher;
    mutable BackgroundRead m_backgroundRead = BackgroundRead::None;
    mutable std::future<std::vector<FileEntry>> m_rowsRead;
    // Set while the program itself changes the selection, which the list must not report.
    bool m_quiet = false;
    bool m_refreshHeld = false;
    bool m_refreshPending = false;
    // The release that ends a double-click is not a click of its own.
    bool m_releaseEndsDoubleClick = false;
    // The folder row under a drag of the list's own rows, framed; -1 for none.
    int m_dropRow = -1;
};

} // namespace quelltruhe
