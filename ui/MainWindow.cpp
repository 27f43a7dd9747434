#include "ui/MainWindow.h"

#include "highlight/SourcePage.h"
#include "ui/Editor.h"
#include "ui/EventQueue.h"
#include "ui/HtmlView.h"
#include "ui/ProgramTexts.h"
#include "ui/filelist/FileList.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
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
    m_timer.start(50, this);
}

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    const std::array<std::pair<const char*, Command>, 5> items = {{
        {"New", Command::New},
        {"Load", Command::Load},
        {"Delete", Command::Delete},
        {"Backup", Command::Backup},
        {"Quit", Command::Quit},
    }};
    for (const auto& [text, command] : items) {
        if (command != Command::New) {
            file->addSeparator();
        }
        QAction* action = file->addAction(QString::fromUtf8(text));
        action->setObjectName(QStringLiteral("Menu") + QString::fromUtf8(text));
        connect(action, &QAction::triggered, this,
                [this, command = command] { m_queue.post(commandEvent(command)); });
    }
}

void MainWindow::buildWidgets() {
    m_inner = new QWidget(this);
    m_inner->setObjectName(QStringLiteral("InnerArea"));
    m_inner->installEventFilter(this);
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
    m_tabPanel->addTab(editPage, QStringLiteral("Edit"));

    m_htmlView = new HtmlView(sourcePage);
    m_htmlView->setObjectName(QStringLiteral("HtmlView"));

    m_nameField = new QLineEdit(editPage);
    m_nameField->setObjectName(QStringLiteral("NameField"));
    m_nameField->setReadOnly(true);
    m_nameField->setFont(m_nameFont);

    m_saveButton = new QPushButton(QStringLiteral("Save"), editPage);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));

    m_editor = new Editor(editPage);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setFont(m_editorFont);
}

void MainWindow::connectSignals() {
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { m_queue.post({ProgramEvent::Kind::SaveClicked}); });
    connect(m_editor, &Editor::userEdited, this,
            [this] { m_queue.post({ProgramEvent::Kind::EditorChanged}); });
    connect(m_fileList, &FileList::listClicked, this,
            [this] { m_queue.post({ProgramEvent::Kind::ListClicked}); });
    connect(m_fileList, &FileList::listChanged, this,
            [this] { m_queue.post({ProgramEvent::Kind::ListChanged}); });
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

void MainWindow::relayout() {
    applyLayout(m_inner->size(), LayoutPass::Relayout);
}

void MainWindow::splitterPress() {
    quelltruhe::splitterPress(m_splitter, cursorX());
}

void MainWindow::splitterTick() {
    if (quelltruhe::splitterTick(m_splitter, cursorX())) {
        relayout();
    }
}

void MainWindow::splitterRelease() {
    if (quelltruhe::splitterRelease(m_splitter)) {
        relayout();
    }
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
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quelltruhe
