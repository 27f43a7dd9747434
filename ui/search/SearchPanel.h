#pragma once
// The search of the window: a panel over the file list, shown only while the user searches,
// with the search field, its options as check boxes and the results. "Find in Archive" searches
// every file as the user types; "Find in File" finds in the open file, in the page or, while
// the Edit tab is shown, in the editor. Opening a result goes through the event loop to the
// open-file commands, as a list click does.

#include "ui/search/SearchResultModel.h"
#include "ui/search/SearchRunner.h"

#include <QTimer>
#include <QWidget>
#include <ctime>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;

namespace quelltruhe {

class EventQueue;
class MainWindow;
class OpenFileCommands;

class SearchPanel : public QWidget {
    Q_OBJECT
  public:
    SearchPanel(MainWindow& window, EventQueue& queue);
    ~SearchPanel() override;

    void openArchiveSearch();
    void openFileSearch();
    // F3 and Shift+F3: the next or previous result, or occurrence in the open file.
    void next();
    void previous();
    // Escape: the panel goes, the file list is back.
    void close();

    // Opens the result the user chose (posted as SearchResultChosen) and shows its match.
    void openChosen(OpenFileCommands& commands);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class Mode { Archive, File };

    void open(Mode mode);
    SearchQuery query() const;
    void queryChanged();
    void choose(int row);
    void findInFile(bool backward, bool fromSelectionStart);
    void addRows(std::vector<SearchResultRow>&& rows);
    // Puts the rows that came since the last time into the list.
    void showPendingRows();
    void dropPendingRows();
    void finished(const QString& error, bool truncated, const QStringList& unreadable);
    void updateStatus();
    // Whether the file was written after the search began, so that its rows may be out of date.
    bool changedSinceSearch(const std::string& path) const;

    MainWindow& m_window;
    // The list the panel lies over; its events come in while the window is torn down too, when
    // the window may no longer be asked for it.
    QWidget* m_fileList;
    EventQueue& m_queue;
    Mode m_mode = Mode::Archive;
    QLineEdit* m_field;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QCheckBox* m_expression;
    QCheckBox* m_namesOnly;
    QLabel* m_status;
    QListView* m_list;
    SearchResultModel m_model;
    // Rows after the first ones go into the list a few times a second, not batch by batch: each
    // insertion lays the whole list out and paints it anew.
    std::vector<SearchResultModel::Batch> m_pending;
    QTimer m_pendingDue;
    SearchRunner m_runner;
    bool m_running = false;
    // On the file system's coarse clock, which stamps its files.
    timespec m_searchStarted{};
    int m_chosen = -1;
};

// Builds the panel over the window's file list and the "Search" menu that opens it.
SearchPanel* installSearchPanel(MainWindow& window, EventQueue& queue);

} // namespace quelltruhe
