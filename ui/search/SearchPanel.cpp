#include "ui/search/SearchPanel.h"

#include "archive/OpenFileCommands.h"
#include "archive/Storage.h"
#include "ui/Editor.h"
#include "ui/EventQueue.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/editor/TextFinder.h"
#include "ui/filelist/FileList.h"
#include "ui/search/FreeElsewhere.h"
#include "ui/search/ResultDelegate.h"
#include "ui/search/ShowMatch.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <time.h>
#include <utility>

namespace quelltruhe {
namespace {

constexpr int EDIT_TAB = 1;
constexpr int PENDING_ROWS_MS = 100;

QCheckBox* checkBox(const char* text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

} // namespace

SearchPanel::SearchPanel(MainWindow& window, EventQueue& queue)
    : QWidget(&window.innerArea()), m_window(window), m_fileList(&window.fileList()),
      m_queue(queue), m_field(new QLineEdit(this)),
      m_matchCase(checkBox("Match case", "SearchMatchCase", this)),
      m_wholeWord(checkBox("Whole word", "SearchWholeWord", this)),
      m_expression(checkBox("Regular expression", "SearchExpression", this)),
      m_namesOnly(checkBox("File names", "SearchNamesOnly", this)), m_status(new QLabel(this)),
      m_list(new QListView(this)), m_model(this),
      m_runner([this](std::vector<SearchResultRow>&& rows) { addRows(std::move(rows)); },
               [this](const QString& error, bool truncated, const QStringList& unreadable) {
                   finished(error, truncated, unreadable);
               }) {
    setObjectName(QStringLiteral("SearchPanel"));
    setAutoFillBackground(true);
    m_field->setObjectName(QStringLiteral("SearchField"));
    m_status->setObjectName(QStringLiteral("SearchStatus"));
    // The panel is narrow, and a count with its notes or an expression's error is long.
    m_status->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("SearchResults"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new ResultDelegate(m_model, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pendingDue.setSingleShot(true);
    m_pendingDue.setInterval(PENDING_ROWS_MS);
    connect(&m_pendingDue, &QTimer::timeout, this, [this] { showPendingRows(); });

    // One option a line: the list, and so the panel, is narrow unless the user widens it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_field);
    for (QCheckBox* box : {m_matchCase, m_wholeWord, m_expression, m_namesOnly})
        layout->addWidget(box);
    layout->addWidget(m_status);
    layout->addWidget(m_list, 1);

    connect(m_field, &QLineEdit::textEdited, this, [this] { queryChanged(); });
    for (QCheckBox* box : {m_matchCase, m_wholeWord, m_expression, m_namesOnly})
        connect(box, &QCheckBox::toggled, this, [this] { queryChanged(); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    m_field->installEventFilter(this);
    m_list->installEventFilter(this);
    // The panel lies over the file list and goes where it goes.
    m_fileList->installEventFilter(this);
    hide();
}

SearchPanel::~SearchPanel() = default;

void SearchPanel::open(Mode mode) {
    m_mode = mode;
    const bool archive = mode == Mode::Archive;
    m_namesOnly->setVisible(archive);
    m_list->setVisible(archive);
    setGeometry(m_window.fileList().geometry());
    // Only now: finding the button's icon in the icon theme took a third of the window's making
    // at start-up, for a panel that is hidden then.
    m_field->setClearButtonEnabled(true);
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
    if (archive)
        queryChanged();
    else
        updateStatus();
}

void SearchPanel::openArchiveSearch() {
    open(Mode::Archive);
}

void SearchPanel::openFileSearch() {
    open(Mode::File);
}

void SearchPanel::close() {
    m_runner.stop();
    m_running = false;
    hide();
    m_window.fileList().setFocus(Qt::ShortcutFocusReason);
}

SearchQuery SearchPanel::query() const {
    return {m_field->text().toStdString(), m_matchCase->isChecked(), m_wholeWord->isChecked(),
            m_expression->isChecked(), m_mode == Mode::Archive && m_namesOnly->isChecked()};
}

void SearchPanel::queryChanged() {
    m_status->setToolTip(QString());
    if (m_mode == Mode::File) {
        findInFile(false, true);
        return;
    }
    dropPendingRows();
    m_model.clear();
    m_chosen = -1;
    if (m_field->text().isEmpty()) {
        m_runner.stop();
        m_running = false;
        m_status->clear();
        return;
    }
    m_running = true;
    updateStatus();
    // Linux always has this clock.
    (void)::clock_gettime(CLOCK_REALTIME_COARSE, &m_searchStarted);
    m_runner.start(query());
}

void SearchPanel::addRows(std::vector<SearchResultRow>&& rows) {
    m_pending.push_back(std::move(rows));
    // The first rows at once.
    if (m_model.rowCount() == 0)
        showPendingRows();
    else if (!m_pendingDue.isActive())
        m_pendingDue.start();
}

void SearchPanel::showPendingRows() {
    m_pendingDue.stop();
    const bool first = m_model.rowCount() == 0;
    m_model.append(std::exchange(m_pending, {}));
    if (first && m_model.rowCount() > 0)
        m_list->setCurrentIndex(m_model.index(0));
    updateStatus();
}

void SearchPanel::dropPendingRows() {
    m_pendingDue.stop();
    freeElsewhere(std::exchange(m_pending, {}));
}

void SearchPanel::finished(const QString& error, bool truncated, const QStringList& unreadable) {
    showPendingRows();
    m_running = false;
    if (!error.isEmpty()) {
        m_status->setText(error);
        return;
    }
    updateStatus();
    if (truncated)
        m_status->setText(m_status->text() + QStringLiteral(" (es gibt mehr; nur die ersten %1 "
                                                            "werden gezeigt)")
                                                 .arg(SearchRunner::MAX_ROWS));
    // What could not be searched may hold matches: the count says so, the tip says which.
    if (!unreadable.isEmpty()) {
        m_status->setText(m_status->text() +
                          QStringLiteral(" (nicht lesbar: %1)").arg(unreadable.size()));
        m_status->setToolTip(unreadable.join(u'\n'));
    }
}

void SearchPanel::updateStatus() {
    if (m_mode == Mode::File) {
        m_status->clear();
        return;
    }
    const int count = m_model.rowCount();
    QString text = count == 0 && !m_running ? QStringLiteral("Nichts gefunden")
                                            : QStringLiteral("%1 Treffer").arg(count);
    if (m_running)
        text += QStringLiteral(" …");
    m_status->setText(text);
}

void SearchPanel::choose(int row) {
    if (row < 0 || row >= m_model.rowCount())
        return;
    m_chosen = row;
    m_list->setCurrentIndex(m_model.index(row));
    m_queue.post({ProgramEvent::Kind::SearchResultChosen});
}

void SearchPanel::openChosen(OpenFileCommands& commands) {
    if (m_chosen < 0 || m_chosen >= m_model.rowCount())
        return;
    const SearchResultRow row = m_model.row(m_chosen);
    // A file removed or written since the search began: its rows may lead nowhere, or to a place
    // that holds something else now. They are found anew, and the open file stays.
    if (!fileExists(row.path) || (row.line != 0 && changedSinceSearch(row.path))) {
        queryChanged();
        return;
    }
    if (!commands.openSearchResult(row.path) || row.line == 0)
        return;
    m_window.tabPanel().setCurrentIndex(0);
    const int begin = pageColumn(row.text, row.column);
    showMatchInPage(m_window.htmlView(), row.line, begin,
                    pageColumn(row.text, row.column + row.length) - begin);
    showMatchInEditor(m_window.editor(), row.line, row.column, row.length);
}

// The status change time, which no program can set back: a file put in place with an older
// modification time (moved, or copied with its times) has changed too. A change
// stamped in the same tick of the clock as the start counts, as it may have come after it.
bool SearchPanel::changedSinceSearch(const std::string& path) const {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    const timespec& changed = status.st_ctim;
    return changed.tv_sec != m_searchStarted.tv_sec ? changed.tv_sec > m_searchStarted.tv_sec
                                                    : changed.tv_nsec >= m_searchStarted.tv_nsec;
}

void SearchPanel::next() {
    if (m_mode == Mode::File)
        findInFile(false, false);
    else
        choose(m_chosen + 1);
}

void SearchPanel::previous() {
    if (m_mode == Mode::File)
        findInFile(true, false);
    else
        choose(std::max(m_chosen - 1, 0));
}

void SearchPanel::findInFile(bool backward, bool fromSelectionStart) {
    const QString text = m_field->text();
    if (text.isEmpty())
        return;
    // The find bar's pattern, so that a word and a letter's case are the same everywhere.
    const QRegularExpression expression = findPattern(
        text, {m_matchCase->isChecked(), m_wholeWord->isChecked(), m_expression->isChecked()});
    if (!expression.isValid()) {
        m_status->setText(QStringLiteral("Ungültiger regulärer Ausdruck: ") +
                          expression.errorString());
        return;
    }
    // The editor while its tab is shown, else the page.
    if (m_window.tabPanel().currentIndex() != EDIT_TAB) {
        // A page on its way is the one to search.
        m_window.htmlView().onPageShown([this, expression, backward, fromSelectionStart] {
            const PageFind found =
                findInPage(m_window.htmlView(), expression, backward, fromSelectionStart);
            m_status->setText(found == PageFind::Found    ? QString()
                              : found == PageFind::GaveUp ? gaveUpNotice(-1)
                                                          : QStringLiteral("Nichts gefunden"));
        });
        return;
    }
    Editor* editor = &m_window.editor();
    editor->ensureFilled();
    QTextCursor from = editor->textCursor();
    // Typing finds from where the last find began, so that the match grows with the text.
    if (fromSelectionStart)
        from.setPosition(from.selectionStart());
    // As the find bar finds, round the end; it stops at a line the expression gives up on.
    const FoundMatch found =
        findMatch(expression, from, backward ? FindDirection::Backward : FindDirection::Forward);
    if (found.match.isNull()) {
        m_status->setText(notFoundNotice(found));
        return;
    }
    m_status->clear();
    editor->setTextCursor(found.match);
    editor->ensureCursorVisible();
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fileList) {
        if (isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            setGeometry(m_fileList->geometry());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        if (watched == m_field && m_mode == Mode::Archive && m_model.rowCount() > 0) {
            m_list->setFocus(Qt::TabFocusReason);
            if (!m_list->currentIndex().isValid())
                m_list->setCurrentIndex(m_model.index(0));
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_mode == Mode::File)
            findInFile(key->modifiers() & Qt::ShiftModifier, false);
        else
            choose(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : 0);
        return true;
    default:
        return false;
    }
}

// Escape comes here from whichever of the panel's widgets has the focus, none of which uses it.
void SearchPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

SearchPanel* installSearchPanel(MainWindow& window, EventQueue& queue) {
    auto* panel = new SearchPanel(window, queue);
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Search"));
    const auto item = [&](const char* text, const char* name, const QKeySequence& keys,
                          void (SearchPanel::*action)()) {
        QAction* added = menu->addAction(QString::fromUtf8(text));
        added->setObjectName(QString::fromUtf8(name));
        added->setShortcut(keys);
        QObject::connect(added, &QAction::triggered, panel, action);
    };
    item("Find in Archive", "MenuFindInArchive", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         &SearchPanel::openArchiveSearch);
    item("Find in File", "MenuFindInFile", QKeySequence(Qt::CTRL | Qt::Key_F),
         &SearchPanel::openFileSearch);
    menu->addSeparator();
    item("Next Result", "MenuNextResult", QKeySequence(Qt::Key_F3), &SearchPanel::next);
    item("Previous Result", "MenuPreviousResult", QKeySequence(Qt::SHIFT | Qt::Key_F3),
         &SearchPanel::previous);
    return panel;
}

} // namespace quelltruhe
