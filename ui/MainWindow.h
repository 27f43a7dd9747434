#pragma once
// The program's only window: the "File" menu and the six widgets, placed by hand from the inner
// area's size and the splitter offset. It runs no logic of its own: its signals, its close box,
// its timer and its size changes only post program events.

#include "ui/Dispatch.h"
#include "ui/Geometry.h"
#include "ui/ReaderPlace.h"
#include "ui/Splitter.h"

#include <QBasicTimer>
#include <QFont>
#include <QMainWindow>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quelltruhe {

class Editor;
class EventQueue;
class FileList;
class HtmlView;
class SearchPanel;

class MainWindow : public QMainWindow, public LayoutActions {
    Q_OBJECT
  public:
    // Builds the window at its start-up size (inner area 800 x 600 with the menu bar inside it)
    // with the first layout and the blank page. Nothing has the keyboard focus. The program's
    // icon follows right after the first paint.
    explicit MainWindow(EventQueue& queue);
    ~MainWindow() override;

    // The window timer (every LOOP_TICK), which posts a timer event per tick.
    void startTicking();

    // The area below the menu bar that holds the file list and the tab panel.
    QWidget& innerArea() const { return *m_inner; }
    FileList& fileList() const { return *m_fileList; }
    QTabWidget& tabPanel() const { return *m_tabPanel; }
    HtmlView& htmlView() const { return *m_htmlView; }
    QLineEdit& nameField() const { return *m_nameField; }
    QPushButton& saveButton() const { return *m_saveButton; }
    Editor& editor() const { return *m_editor; }
    const SplitterState& splitter() const { return m_splitter; }

    // The Edit tab's caption: "Edit *" while the editor holds unsaved changes, else "Edit".
    void showModified(bool modified);

    void relayout() override;
    void splitterPress() override;
    void splitterTick() override;
    void splitterRelease() override;
    void openChosenSearchResult(OpenFileCommands& commands) override;
    // The reader's place in both tabs stays.
    void showChangedOpenFile(OpenFileCommands& commands) override;
    // How the open file's page and text are placed when shown: kept while the file is shown
    // anew after another program changed it, else at their top.
    Placement openFilePlacement() const { return m_openFilePlacement; }

    // The cursor's x in the inner area, -1 when the cursor is outside it.
    int cursorX() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void buildWidgets();
    void connectSignals();
    // Rename, New Folder and drag and drop in the file list.
    void connectOrganising();
    void showListMenu(const QPoint& at);
    void applyLayout(QSize inner, LayoutPass pass);

    EventQueue& m_queue;
    SplitterState m_splitter;
    QBasicTimer m_timer;
    QFont m_nameFont;
    QFont m_editorFont;
    QSize m_laidOutSize;
    Placement m_openFilePlacement = Placement::Top;
    bool m_iconPending = true;
    QWidget* m_inner = nullptr;
    FileList* m_fileList = nullptr;
    QTabWidget* m_tabPanel = nullptr;
    HtmlView* m_htmlView = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_saveButton = nullptr;
    Editor* m_editor = nullptr;
    SearchPanel* m_searchPanel = nullptr;
};

} // namespace quelltruhe
