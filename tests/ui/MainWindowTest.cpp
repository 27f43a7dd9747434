/*
 * Starts a whole Session on a fresh working folder for each test and checks the window it shows:
 * geometry, menus, options, focus order and the splitter between list and tab panel. The helpers
 * reach the window through the shared session, so they work only between init and cleanup.
 * Expected positions come from computeLayout, with a few spelled out as literals to pin the
 * numbers themselves. Many effects arrive only when the session iterates or events are processed,
 * so tests send input first, then wait with iterateUntil or a QTRY macro before they compare.
 */
#include "WindowTesting.h"
#include "ui/Editor.h"
#include "ui/Geometry.h"
#include "ui/HtmlView.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace quelltruhe;

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void startsAtItsStartUpGeometry();
    void firstLayoutPlacesEveryWidget();
    void relayoutFollowsTheWindowSize_data();
    void relayoutFollowsTheWindowSize();
    void menuHasItsItemsWithSeparators();
    void f10OpensTheMenusToTheKeyboard_data();
    void f10OpensTheMenusToTheKeyboard();
    void widgetsHaveTheirOptions();
    void showsTheBlankPage();
    void nothingHasTheFocusAfterStartUp();
    void tabVisitsTheTabStopsOfTheShownPage();
    void splitterDragResizesTheListAndThePanel();
    void splitterGapShowsTheResizeCursor_data();
    void splitterGapShowsTheResizeCursor();

  private:
    MainWindow& window() { return m_session->window(); }
    // The name must belong to an existing widget: findChild gives null otherwise, and the callers
    // use the result without asking.
    QWidget* widget(const char* name) { return window().findChild<QWidget*>(name); }
    // The rectangle is relative to the parent, so the file list is measured in the inner area, but
    // the page view and the editor in their own tab pages.
    QRect geometryOf(const char* name) { return widget(name)->geometry(); }
    void checkLayout(const WindowLayout& expected);
    QString tabWalk(int steps);

    // Declared before the session because members are destroyed in reverse order: the session goes
    // first here too, as in cleanup.
    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// size, focus or splitter position left by the one before.
void MainWindowTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_folder->write(QStringLiteral("Archiv/Erster.pb"), "If a\r\nEndIf");
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    // Key presses and focus checks depend on an active window, so no test starts before the window
    // system has made it one.
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

void MainWindowTest::cleanup() {
    // The session ends while its folder still exists; the other order would take the files away
    // from under a running session.
    m_session.reset();
    m_folder.reset();
}

// A failed QCOMPARE returns only from this helper. The test is marked as failed, but its caller
// goes on with the next line.
void MainWindowTest::checkLayout(const WindowLayout& expected) {
    QCOMPARE(geometryOf("FileList"), expected.fileList);
    QCOMPARE(window().fileList().header()->sectionSize(0), expected.nameColumnWidth);
    QCOMPARE(geometryOf("TabPanel"), expected.tabPanel);
    QCOMPARE(geometryOf("HtmlView"), expected.htmlView);
    QCOMPARE(geometryOf("NameField"), expected.nameField);
    QCOMPARE(geometryOf("SaveButton"), expected.saveButton);
    QCOMPARE(geometryOf("Editor"), expected.editor);
}

void MainWindowTest::startsAtItsStartUpGeometry() {
    QCOMPARE(window().windowTitle(), QStringLiteral("Quelltruhe 1.30"));
    // The menu bar lies inside the 800 x 600 inner area.
    QCOMPARE(window().size(), QSize(800, 600));
    // The menu bar's height depends on style and font, so it is measured. A bar of 22 pixels, for
    // example, leaves an inner area of 800 x 578.
    QCOMPARE(window().innerArea().size(), QSize(800, 600 - window().menuBar()->height()));
    QCOMPARE(window().minimumSize(), QSize(250, 150));
    // Compared repeatedly until it matches or times out, so the icon need not be complete the
    // moment the window becomes active.
    QTRY_COMPARE(window().windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {256, 256}}));
}

void MainWindowTest::firstLayoutPlacesEveryWidget() {
    const int h = window().innerArea().height();
    // The list is narrower than its 160-pixel name column, so it scrolls sideways.
    QCOMPARE(geometryOf("FileList"), QRect(5, 5, 150, h - 10));
    // The first layout puts the page view at y = 7, a relayout at y = 5. With h = 578 the view is
    // 578 - 46 = 532 pixels high.
    QCOMPARE(geometryOf("HtmlView"), QRect(5, 7, 617, h - 46));
    checkLayout(computeLayout(QSize(800, h), 0, LayoutPass::First));
    QCOMPARE(widget("HtmlView")->parentWidget(), window().tabPanel().widget(0));
    QCOMPARE(widget("Editor")->parentWidget(), window().tabPanel().widget(1));
}

void MainWindowTest::relayoutFollowsTheWindowSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(1000, 700);
    // The smallest window: Q = (250 - 188) / 4 = 15.
    QTest::newRow("smallest") << QSize(250, 150);
    // QWidget::resize holds the size within the minimum, so 100 x 80 becomes 250 x 150 and this
    // row must end up like the one before it.
    QTest::newRow("below the minimum is held at it") << QSize(100, 80);
}

void MainWindowTest::relayoutFollowsTheWindowSize() {
    QFETCH(QSize, size);
    window().resize(size);
    // Read back after the resize instead of derived from the row, because the minimum size may
    // have changed the request and the menu bar takes its share.
    const QSize inner = window().innerArea().size();
    // The view still stands at y = 7 from the first layout, so y = 5 is the sign that the relayout
    // has run. Comparing earlier would measure the old positions.
    QVERIFY(iterateUntil(*m_session, [&] { return widget("HtmlView")->y() == 5; }));
    checkLayout(computeLayout(inner, 0, LayoutPass::Relayout));
}

void MainWindowTest::menuHasItsItemsWithSeparators() {
    const QList<QMenu*> menus = window().menuBar()->findChildren<QMenu*>();
    // "Search" and "Share" follow; their items are tested with them. The bar's menu for what
    // does not fit has no title.
    QStringList titles;
    for (const QMenu* menu : menus) {
        if (!menu->title().isEmpty())
            titles.append(menu->title());
    }
    QCOMPARE(titles, (QStringList{"File", "Search", "Share"}));
    QStringList items;
    // This takes the first menu of the unfiltered list, so File must be the first one found under
    // the bar.
    for (const QAction* action : menus.first()->actions()) {
        // Separators become "-", so that one comparison checks the items, their order and the
        // lines between them.
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(items, (QStringList{"New", "-", "Load", "-", "Delete", "-", "Backup", "-", "Rename…",
                                 "-", "New Folder…", "-", "Quit"}));
}

void MainWindowTest::f10OpensTheMenusToTheKeyboard_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing focused") << QString();
    QTest::newRow("editor") << QStringLiteral("Editor");
    QTest::newRow("file list") << QStringLiteral("FileList");
}

void MainWindowTest::f10OpensTheMenusToTheKeyboard() {
    QFETCH(QString, focus);
    if (!focus.isEmpty()) {
        // The editor lies on the second page, and a widget on a hidden page does not get the
        // focus, so the page is switched first.
        window().tabPanel().setCurrentIndex(1);
        widget(focus.toUtf8().constData())->setFocus();
        QTRY_VERIFY(widget(focus.toUtf8().constData())->hasFocus());
    }
    // The key goes where the focus is, which may claim it for itself.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window();
    QMenu* file = window().menuBar()->findChild<QMenu*>();
    // Watches "New" across both rounds below: the first leaves the menu with Escape, the second
    // chooses the item.
    QSignalSpy chosen(file->actions().first(), &QAction::triggered);
    QTest::keyClick(focused, Qt::Key_F10);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Down);
    QCOMPARE(file->activeAction()->text(), QStringLiteral("New"));
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());

    // The same widget gets F10 again, which shows that closing with Escape leaves the key working.
    QTest::keyClick(focused, Qt::Key_F10);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Down);
    QTest::keyClick(file, Qt::Key_Return);
    // Exactly one trigger: Return chose "New", and the round that ended with Escape chose nothing.
    QCOMPARE(chosen.count(), 1);
}

void MainWindowTest::widgetsHaveTheirOptions() {
    const QTabWidget& tabs = window().tabPanel();
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.tabText(0), QStringLiteral("Sourcecode"));
    QCOMPARE(tabs.tabText(1), QStringLiteral("Edit"));
    QCOMPARE(tabs.currentIndex(), 0);

    QCOMPARE(window().htmlView().frameShape(), QFrame::NoFrame);
    // ClickFocus takes the focus from the mouse but not from Tab, which is why the tab walk below
    // never stops at this view.
    QCOMPARE(window().htmlView().focusPolicy(), Qt::ClickFocus);

    QVERIFY(window().nameField().isReadOnly());
    QCOMPARE(window().saveButton().text(), QStringLiteral("Save"));

    const Editor& editor = window().editor();
    QCOMPARE(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor.document()->documentMargin(), 0.0);

    // fonts-liberation gives both faces metric-compatible stand-ins.
    const QFont nameFont = window().nameField().font();
    // QFont::family gives the name that was asked for, QFontInfo the face the system found for it,
    // so both are checked.
    QCOMPARE(nameFont.family(), QStringLiteral("Arial"));
    QCOMPARE(nameFont.pointSize(), 12);
    QCOMPARE(QFontInfo(nameFont).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(editor.font().family(), QStringLiteral("Courier New"));
    QCOMPARE(editor.font().pointSize(), 10);
    QCOMPARE(QFontInfo(editor.font()).family(), QStringLiteral("Liberation Mono"));
}

void MainWindowTest::showsTheBlankPage() {
    HtmlView& view = window().htmlView();
    QCOMPARE(view.title(), QStringLiteral("Quelltruhe 1.30"));
    // The page's background reaches every edge of the view.
    const QImage shown = view.grab().toImage();
    // Two opposite corners are enough, since together they touch all four edges.
    for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)}) {
        QCOMPARE(shown.pixelColor(corner), QColor(0xFF, 0xFF, 0xB4));
    }
}

void MainWindowTest::nothingHasTheFocusAfterStartUp() {
    QWidget* focus = QApplication::focusWidget();
    for (const char* name :
         {"FileList", "TabPanel", "HtmlView", "NameField", "SaveButton", "Editor"}) {
        // No focus at all passes too. The ancestor check covers inner parts, such as a viewport or
        // the tab bar, which would hold the focus on behalf of the named widget.
        QVERIFY2(!focus || !(focus == widget(name) || widget(name)->isAncestorOf(focus)), name);
    }
}

// The object names of the widgets the focus visits in `steps` presses of Tab.
QString MainWindowTest::tabWalk(int steps) {
    QStringList visited;
    for (int step = 0; step < steps; ++step) {
        // Each press goes to the widget that the previous press focused, so the walk moves on and
        // its result depends on where it starts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The tab panel takes the focus through its tab bar.
        QWidget* focus = QApplication::focusWidget();
        visited.append(focus == window().tabPanel().tabBar() ? QStringLiteral("TabPanel")
                                                             : focus->objectName());
    }
    return visited.join(u' ');
}

void MainWindowTest::tabVisitsTheTabStopsOfTheShownPage() {
    // The list and the page view are no tab stops; the hidden "Edit" page is skipped.
    QCOMPARE(tabWalk(2), QStringLiteral("TabPanel TabPanel"));
    window().tabPanel().setCurrentIndex(1);
    // The walk continues from the tab bar. Four stops and four presses make a full round, which
    // also shows that the editor passes Tab on instead of inserting it.
    QCOMPARE(tabWalk(4), QStringLiteral("NameField SaveButton Editor TabPanel"));
}

void MainWindowTest::splitterDragResizesTheListAndThePanel() {
    QWidget& inner = window().innerArea();
    const int y = inner.height() / 2;
    // The drag follows the real cursor position rather than mouse events, so the cursor is placed
    // before the press; x = 157 lies inside the gap.
    QCursor::setPos(inner.mapToGlobal(QPoint(157, y)));
    QTest::mousePress(&inner, Qt::LeftButton, {}, QPoint(157, y));
    // The press reads the cursor when it is dispatched.
    QVERIFY(iterateUntil(*m_session, [&] { return window().splitter().dragging; }));
    QCursor::setPos(inner.mapToGlobal(QPoint(250, y)));
    QVERIFY(iterateUntil(*m_session, [&] { return geometryOf("FileList").width() == 250; }));
    // The name column stays 10 pixels wider than the list, as at the start with 160 to 150.
    QCOMPARE(window().fileList().header()->sectionSize(0), 260);
    // The list covers x = 5 to 254 and the gap 5 pixels more, so the panel starts at 260; 800 - 5
    // - 260 leaves 535.
    QCOMPARE(geometryOf("TabPanel"), QRect(260, 5, 535, inner.height() - 10));
    // The cursor is left of the moved gap now, and still shows the drag.
    QTest::mouseMove(&inner, QPoint(250, y));
    QCOMPARE(inner.cursor().shape(), Qt::SplitHCursor);

    // Outside the window the list collapses; it comes back with the cursor.
    QCursor::setPos(inner.mapToGlobal(QPoint(-40, y)));
    // An offset of -151 is one more than the starting width of 150, yet the list ends at width 0
    // and not below it.
    QVERIFY(iterateUntil(*m_session, [&] { return window().splitter().splitOffset == -151; }));
    QCOMPARE(geometryOf("FileList").width(), 0);
    QCursor::setPos(inner.mapToGlobal(QPoint(250, y)));
    QVERIFY(iterateUntil(*m_session, [&] { return geometryOf("FileList").width() == 250; }));

    // The release may land on any widget.
    QTest::mouseRelease(window().fileList().viewport(), Qt::LeftButton);
    QVERIFY(iterateUntil(*m_session, [&] { return !window().splitter().dragging; }));
    QCursor::setPos(inner.mapToGlobal(QPoint(400, y)));
    // Nothing is expected to change, so there is no condition to wait for: a fixed pause and one
    // iteration give a drag that wrongly went on the chance to show.
    QTest::qWait(120);
    m_session->iterate();
    QCOMPARE(geometryOf("FileList").width(), 250);
}

void MainWindowTest::splitterGapShowsTheResizeCursor_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::CursorShape>("shape");
    const int y = 300;
    // The list ends at x = 154; a press starts a drag strictly between 155 and 160.
    QTest::newRow("left margin") << QPoint(2, y) << Qt::ArrowCursor;
    QTest::newRow("gap's left edge") << QPoint(155, y) << Qt::ArrowCursor;
    QTest::newRow("first gap pixel") << QPoint(156, y) << Qt::SplitHCursor;
    QTest::newRow("last gap pixel") << QPoint(159, y) << Qt::SplitHCursor;
    // At y = 2 the point is above the list, whose top is at 5: the gap reaches up through the
    // margin, and x alone decides.
    QTest::newRow("top margin above the gap") << QPoint(157, 2) << Qt::SplitHCursor;
    QTest::newRow("top margin above the list") << QPoint(80, 2) << Qt::ArrowCursor;
}

void MainWindowTest::splitterGapShowsTheResizeCursor() {
    QFETCH(QPoint, at);
    QWidget& inner = window().innerArea();
    // From the gap first, so that every row must also put the cursor back.
    QTest::mouseMove(&inner, QPoint(157, 300));
    QTest::mouseMove(&inner, at);
    // QTEST compares with the current row's "shape" column.
    QTEST(inner.cursor().shape(), "shape");
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
