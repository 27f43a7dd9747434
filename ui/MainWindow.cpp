#include "ui/MainWindow.h"

#include "highlight/SourcePage.h"
#include "ui/Editor.h"
#include "ui/EventLoop.h"
#include "ui/EventQueue.h"
#include "ui/HtmlView.h"
#include "ui/ProgramTexts.h"
#include "ui/filelist/FileList.h"
#include "ui/search/SearchPanel.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

// The icons live in this static library, whose resources a program pulls in only when asked.
static void loadResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quelltruhe {
namespace {

constexpr QSize START_SIZE(800, 600);
constexpr QSize MINIMUM_SIZE(250, 150);
constexpr int EDIT_TAB = 1;

// Negative sizes are kept in the arithmetic; on screen they are empty widgets.
void place(QWidget& widget, const QRect& rect) {
    widget.setGeometry(rect.x(), rect.y(), std::max(rect.width(), 0), std::max(rect.height(), 0));
}

QIcon programIcon() {
    loadResources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 256}) {
        icon.addFile(QStringLiteral(":/icons/quelltruhe-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace

MainWindow::MainWindow(EventQueue& queue)
    : m_queue(queue), m_nameFont(QStringLiteral("Arial"), 12),
      m_editorFont(QStringLiteral("Courier New"), 10) {
    setWindowTitle(QString::fromUtf8(WINDOW_TITLE));
    resize(START_SIZE);
    setMinimumSize(MINIMUM_SIZE);
    buildMenu();
    // Creation order is the tab order: TabPanel, NameField, SaveButton, Editor.
    buildWidgets();
    connectSignals();
    connectOrganising();
    m_searchPanel = installSearchPanel(*this, m_queue);

    // The first layout works from the start-up size whatever the screen later makes of it.
    applyLayout(QSize(START_SIZE.width(), START_SIZE.height() - menuBar()->sizeHint().height()),
                LayoutPass::First);
    m_htmlView->showPage(buildBlankPage());

    // Activating the window focuses its first tab stop unless something already holds the focus:
    // the window itself takes it, so none of the six widgets has it.
    setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() = default;

void MainWindow::startTicking() {
    m_timer.start(static_cast<int>(LOOP_TICK.count()), this);
}

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    const std::array<std::pair<const char*, Command>, 7> items = {{
        {"New", Command::New},
        {"Load", Command::Load},
        {"Delete", Command::Delete},
        {"Backup", Command::Backup},
        {"Rename…", Command::Rename},
        {"New Folder…", Command::NewFolder},
        {"Quit", Command::Quit},
    }};
    for (const auto& [text, command] : items) {
        if (command != Command::New) {
            file->addSeparator();
        }
        QAction* action = file->addAction(QString::fromUtf8(text));
        action->setObjectName(QStringLiteral("Menu") +
                              QString::fromUtf8(text).remove(u'…').remove(u' '));
        connect(action, &QAction::triggered, this,
                [this, command = command] { m_queue.post(commandEvent(command)); });
    }
    // The captions have no mnemonics, so Alt+letter opens nothing: F10 opens this menu, as on
    // the desktops of Linux, and the arrow keys go on from there to every menu and item.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this, file] { menuBar()->setActiveAction(file->menuAction()); });
}

void MainWindow::buildWidgets() {
    m_inner = new QWidget(this);
    m_inner->setObjectName(QStringLiteral("InnerArea"));
    m_inner->installEventFilter(this);
    // Mouse moves without a button pressed, for the splitter's cursor.
    m_inner->setMouseTracking(true);
    setCentralWidget(m_inner);

    m_fileList = new FileList(m_inner);
    m_fileList->setObjectName(QStringLiteral("FileList"));
    m_fileList->setFocusPolicy(Qt::ClickFocus);
    m_fileList->bindInBackground(ARCHIVE_PATTERN);

    m_tabPanel = new QTabWidget(m_inner);
    m_tabPanel->setObjectName(QStringLiteral("TabPanel"));
    auto* sourcePage = new QWidget;
    auto* editPage = new QWidget;
    m_tabPanel->addTab(sourcePage, QStringLiteral("Sourcecode"));
    m_tabPanel->addTab(editPage, QString());
    showModified(false);

    m_htmlView = new HtmlView(sourcePage);
    m_htmlView->setObjectName(QStringLiteral("HtmlView"));

    m_nameField = new QLineEdit(editPage);
    m_nameField->setObjectName(QStringLiteral("NameField"));
    m_nameField->setReadOnly(true);
    // On the window's own ground, as read-only fields are drawn, so that it does not look like a
    // place to type.
    QPalette readOnly = m_nameField->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_nameField->setPalette(readOnly);
    m_nameField->setFont(m_nameFont);

    m_saveButton = new QPushButton(QStringLiteral("Save"), editPage);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));

    m_editor = new Editor(editPage);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setFont(m_editorFont);
}

void MainWindow::connectSignals() {
    const auto postSave = [this] { m_queue.post({ProgramEvent::Kind::SaveClicked}); };
    connect(m_saveButton, &QPushButton::clicked, this, postSave);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            postSave);
    connect(m_editor, &Editor::userEdited, this,
            [this] { m_queue.post({ProgramEvent::Kind::EditorChanged}); });
    connect(m_fileList, &FileList::listClicked, this,
            [this] { m_queue.post({ProgramEvent::Kind::ListClicked}); });
    connect(m_fileList, &FileList::listChanged, this,
            [this] { m_queue.post({ProgramEvent::Kind::ListChanged}); });
}

void MainWindow::connectOrganising() {
    QAction* rename = findChild<QAction*>(QStringLiteral("MenuRename"));
    // F2 renames what is selected in the list, only while the list has the focus.
    rename->setShortcut(Qt::Key_F2);
    rename->setShortcutContext(Qt::WidgetShortcut);
    m_fileList->addAction(rename);
    m_fileList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_fileList, &QWidget::customContextMenuRequested, this, &MainWindow::showListMenu);
    connect(m_fileList, &FileList::rowsDropped, this,
            [this](const std::vector<std::string>& names, const std::string& target) {
                m_queue.post({ProgramEvent::Kind::ListRowsDropped, Command::New, names, target});
            });
    connect(m_fileList, &FileList::filesDropped, this,
            [this](const std::vector<std::string>& paths) {
                m_queue.post({ProgramEvent::Kind::FilesDropped, Command::New, paths, {}});
            });
}

void MainWindow::showListMenu(const QPoint& at) {
    // The menu acts on the selected row, so the row under the cursor becomes it; on empty space
    // nothing is selected, which leaves New Folder alone to act.
    const QModelIndex row = m_fileList->indexAt(at);
    m_fileList->markSelected(row.isValid() ? row.row() : -1);
    QMenu menu(this);
    menu.addAction(findChild<QAction*>(QStringLiteral("MenuRename")));
    menu.addAction(findChild<QAction*>(QStringLiteral("MenuNewFolder")));
    menu.exec(m_fileList->viewport()->mapToGlobal(at));
}

void MainWindow::applyLayout(QSize inner, LayoutPass pass) {
    const WindowLayout layout = computeLayout(inner, m_splitter.splitOffset, pass);
    place(*m_fileList, layout.fileList);
    m_fileList->setNameColumnWidth(layout.nameColumnWidth);
    place(*m_tabPanel, layout.tabPanel);
    place(*m_htmlView, layout.htmlView);
    place(*m_nameField, layout.nameField);
    place(*m_saveButton, layout.saveButton);
    place(*m_editor, layout.editor);
    m_laidOutSize = inner;
}

// Asked after every event: the tab bar repaints on every setTabText, the same text or not.
void MainWindow::showModified(bool modified) {
    const QString text = modified ? QStringLiteral("Edit *") : QStringLiteral("Edit");
    if (m_tabPanel->tabText(EDIT_TAB) != text) {
        m_tabPanel->setTabText(EDIT_TAB, text);
    }
}

void MainWindow::relayout() {
    applyLayout(m_inner->size(), LayoutPass::Relayout);
}

void MainWindow::splitterPress() {
    quelltruhe::splitterPress(m_splitter, cursorX());
}

void MainWindow::splitterTick() {
    // Asking the display where the cursor is costs a round trip, twenty times a second: only
    // a drag needs it.
    if (m_splitter.dragging && quelltruhe::splitterTick(m_splitter, cursorX())) {
        relayout();
    }
}

void MainWindow::splitterRelease() {
    if (quelltruhe::splitterRelease(m_splitter)) {
        relayout();
    }
}

void MainWindow::openChosenSearchResult(OpenFileCommands& commands) {
    m_searchPanel->openChosen(commands);
}

void MainWindow::showChangedOpenFile(OpenFileCommands& commands) {
    const QScopedValueRollback kept(m_openFilePlacement, Placement::Kept);
    LayoutActions::showChangedOpenFile(commands);
}

int MainWindow::cursorX() const {
    const QPoint at = m_inner->mapFromGlobal(QCursor::pos());
    return m_inner->rect().contains(at) ? at.x() : -1;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Whether the window closes is the event loop's decision, after the save offer.
    event->ignore();
    m_queue.post({ProgramEvent::Kind::CloseRequest});
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The icon is for the window manager, not for the first picture; decoding its six images
    // after the first paint lets the window appear sooner.
    if (std::exchange(m_iconPending, false)) {
        QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
    }
}

void MainWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId()) {
        m_queue.post({ProgramEvent::Kind::Timer});
        return;
    }
    QMainWindow::timerEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_inner && event->type() == QEvent::Resize && m_inner->size() != m_laidOutSize) {
        m_queue.post({ProgramEvent::Kind::Resized});
    }
    // The widgets cover the inner area but for the margins and the gap, so only moves there
    // arrive, and those of a drag that started on the gap. A drag keeps the cursor on the left of
    // the gap it moves.
    if (watched == m_inner && event->type() == QEvent::MouseMove) {
        const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        if (m_splitter.dragging || onSplitterGap(m_splitter, x)) {
            m_inner->setCursor(Qt::SplitHCursor);
        } else {
            m_inner->unsetCursor();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quelltruhe
