// The archive search in the real window, driven with key events: the field and its options,
// results as one types, opening a result like a list click, F3, Escape, Ctrl+F in the open file.

#include "ui/search/SearchPanel.h"

#include "tests/ui/WindowTesting.h"
#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"
#include "ui/search/SearchResultModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace quelltruhe;

Q_DECLARE_METATYPE(std::string)

namespace {

const QString SAVE_QUESTION =
    QStringLiteral("Letzte Änderungen wurden nicht gespeichert!\nJetzt Speichern ?");

// Key by key, as typing does; QTest::keyClicks knows no umlauts.
void type(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

} // namespace

class SearchPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void panelShowsOnlyWhileSearching_data();
    void panelShowsOnlyWhileSearching();
    void resultsComeAsOneTypes();
    void rowsOfOneLineShareItsText();
    void enterOpensTheResultAndMarksTheMatch();
    void openingAResultOffersToSaveFirst();
    void aMatchInALargeFileIsMarkedWhenTheEditorShowsIt();
    void resultsOfAFileChangedSinceAreFoundAnew();
    void f3GoesToTheNextResult();
    void invalidExpressionSaysWhy();
    void filesThatCannotBeReadAreTold();
    void moreMatchesThanRowsAreTold_data();
    void moreMatchesThanRowsAreTold();
    void aFileNameThatIsNotUtf8ShowsItsUmlauts_data();
    void aFileNameThatIsNotUtf8ShowsItsUmlauts();
    void ctrlFFindsInTheEditorWhileItsTabIsShown();
    void ctrlFFindsInThePageOnItsWay();
    void expressionThatGivesUpIsTold();
    void findInThePageGoesThroughEachMatch_data();
    void findInThePageGoesThroughEachMatch();

  private:
    MainWindow& window() { return m_session->window(); }
    template <typename T> T& child(const char* name) {
        T* found = window().findChild<T*>(QString::fromUtf8(name));
        Q_ASSERT(found);
        return *found;
    }
    QLineEdit& field() { return child<QLineEdit>("SearchField"); }
    QListView& results() { return child<QListView>("SearchResults"); }
    SearchPanel& panel() { return child<SearchPanel>("SearchPanel"); }
    QStringList rows() {
        QStringList texts;
        for (int row = 0; row < results().model()->rowCount(); ++row)
            texts << results().model()->index(row, 0).data().toString();
        return texts;
    }
    void search(const QString& text);

    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ModalAnswers> m_answers;
};

void SearchPanelTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_folder->write(QStringLiteral("Archiv/Erster.pb"), "If größe\r\n\tDebug Größe\r\n");
    // Windows-1252: "Größe" at column 3 after a tab, which the page shows as four spaces.
    m_folder->write(QStringLiteral("Archiv/Unter/Zweiter.pb"), "x\r\n;\tGr\xF6\xDF"
                                                               "e\r\n");
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    m_answers = std::make_unique<ModalAnswers>();
}

void SearchPanelTest::cleanup() {
    QCOMPARE(m_answers->unexpected(), 0);
    QCOMPARE(m_answers->pending(), 0);
    m_answers.reset();
    m_session.reset();
    m_folder.reset();
}

void SearchPanelTest::search(const QString& text) {
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(field().hasFocus());
    type(field(), text);
}

// Escape closes the panel wherever in it the focus is: Tab takes it to the options and the results.
void SearchPanelTest::panelShowsOnlyWhileSearching_data() {
    QTest::addColumn<QString>("focus");
    for (const char* name : {"SearchField", "SearchMatchCase", "SearchNamesOnly", "SearchResults"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void SearchPanelTest::panelShowsOnlyWhileSearching() {
    QFETCH(QString, focus);
    QVERIFY(!panel().isVisible());
    search(QStringLiteral("x"));
    QVERIFY(panel().isVisible());
    QCOMPARE(panel().geometry(), window().fileList().geometry());
    QWidget* focused = window().findChild<QWidget*>(focus);
    focused->setFocus(Qt::TabFocusReason);
    QVERIFY(focused->hasFocus());
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!panel().isVisible());
    QVERIFY(window().fileList().hasFocus());
}

void SearchPanelTest::resultsComeAsOneTypes() {
    search(QStringLiteral("grö"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 3; }));
    type(field(), QStringLiteral("ße"));
    // Each keystroke starts afresh: the rows are those of the whole word typed.
    QVERIFY(iterateUntil(*m_session, [&] {
        return rows() == QStringList{"Erster.pb:1: If größe", "Erster.pb:2: \tDebug Größe",
                                     "Unter/Zweiter.pb:2: ;\tGröße"};
    }));
    child<QCheckBox>("SearchMatchCase").click();
    QVERIFY(
        iterateUntil(*m_session, [&] { return rows() == QStringList{"Erster.pb:1: If größe"}; }));
    QCOMPARE(child<QLabel>("SearchStatus").text(), QStringLiteral("1 Treffer"));
}

// A line of some MB with thousands of matches must not be held once per match.
void SearchPanelTest::rowsOfOneLineShareItsText() {
    QByteArray line;
    for (int i = 0; i < 2000; ++i)
        line += "Größe ";
    m_folder->write(QStringLiteral("Archiv/Lang.pb"), line + "\r\nDebug größe\r\n");
    search(QStringLiteral("größe"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 2004; }));
    const auto* model = dynamic_cast<const SearchResultModel*>(results().model());
    QVERIFY(model);
    QCOMPARE(model->row(2).path, std::string("Archiv/Lang.pb"));
    QCOMPARE(model->row(2).text, QString::fromUtf8(line));
    for (const int row : {3, 1000, 2001})
        QCOMPARE(model->row(row).text.constData(), model->row(2).text.constData());
    QCOMPARE(model->row(2002).text, QStringLiteral("Debug größe"));
}

void SearchPanelTest::enterOpensTheResultAndMarksTheMatch() {
    // Written well before its search, which would find it anew rather than open it were it
    // changed in the same tick of the clock as the search began.
    m_folder->write(QStringLiteral("Archiv/Zeichen.pb"), "x\r\n; \xF0\x9F\x98\x80\tZiel\r\n");
    search(QStringLiteral("größe"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 3; }));
    window().tabPanel().setCurrentIndex(1);
    QTest::keyClick(&field(), Qt::Key_Down);
    QVERIFY(results().hasFocus());
    QTest::keyClick(&results(), Qt::Key_End);
    QTest::keyClick(&results(), Qt::Key_Return);
    QVERIFY(iterateUntil(
        *m_session, [&] { return window().nameField().text() == QStringLiteral("Zweiter.pb"); }));
    QCOMPARE(window().tabPanel().currentIndex(), 0);
    // The page may come after the name; the match is marked in it once it is there.
    QVERIFY(iterateUntilPageShown(*m_session));
    QCOMPARE(window().htmlView().selectedText(), QStringLiteral("Größe"));
    // The second line, after ";" and a tab of four.
    QCOMPARE(window().htmlView().selectionStart(), std::make_pair(2, 6));
    window().tabPanel().setCurrentIndex(1);
    const QTextCursor editor = window().editor().textCursor();
    QCOMPARE(editor.selectedText(), QStringLiteral("Größe"));
    QCOMPARE(editor.blockNumber(), 1);
    QCOMPARE(editor.selectionStart() - editor.block().position(), 2);

    // A character beyond the 16-bit range before the match takes two of the page's places.
    field().clear();
    type(field(), QStringLiteral("ziel"));
    QVERIFY(iterateUntil(*m_session, [&] {
        return rows() == QStringList{QStringLiteral("Zeichen.pb:2: ; \U0001F600\tZiel")};
    }));
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(
        *m_session, [&] { return window().nameField().text() == QStringLiteral("Zeichen.pb"); }));
    QVERIFY(iterateUntilPageShown(*m_session));
    QCOMPARE(window().htmlView().selectedText(), QStringLiteral("Ziel"));
    QCOMPARE(window().htmlView().selectionStart(), std::make_pair(2, 9));
    window().tabPanel().setCurrentIndex(1);
    QCOMPARE(window().editor().textCursor().selectedText(), QStringLiteral("Ziel"));
}

// Filling the hidden editor to mark the match in it held the window up for seconds on a file of
// some MB: the match is marked once the Edit tab is shown and its filling reaches the line.
void SearchPanelTest::aMatchInALargeFileIsMarkedWhenTheEditorShowsIt() {
    QByteArray half;
    for (int line = 0; line < 200000; ++line)
        half += "Debug 1\r\n";
    m_folder->write(QStringLiteral("Archiv/Gross.pb"), half + "\tZielwort\r\n" + half);
    // Past the tick of the clock the file's change was stamped in, which the search would count
    // as a change since it began.
    QTest::qWait(50);
    search(QStringLiteral("zielwort"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 1; }));
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Gross.pb"; }));
    QVERIFY(!window().editor().isFilled());

    window().tabPanel().setCurrentIndex(1);
    QVERIFY(iterateUntil(*m_session, [&] {
        return window().editor().textCursor().selectedText() == QStringLiteral("Zielwort");
    }));
    QCOMPARE(window().editor().textCursor().blockNumber(), 200000);
}

// A file written, put in place or removed after the search began: opening one of its rows finds
// the rows anew instead of marking a place that holds something else now, or leading nowhere; the
// open file stays open. A file put in place keeps its older modification time, as a move or a
// copy that keeps times leaves it.
void SearchPanelTest::resultsOfAFileChangedSinceAreFoundAnew() {
    FileList& list = window().fileList();
    clickRow(list, rowNamed(list, "Erster.pb"));
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    search(QStringLiteral("größe"));
    const QStringList before = {QStringLiteral("Erster.pb:1: If größe"),
                                QStringLiteral("Erster.pb:2: \tDebug Größe"),
                                QStringLiteral("Unter/Zweiter.pb:2: ;\tGröße")};
    QVERIFY(iterateUntil(*m_session, [&] { return rows() == before; }));
    QTest::qWait(20); // past the file system's clock tick
    m_folder->write(QStringLiteral("Archiv/Erster.pb"), "; neu\r\nIf größe\r\n\tDebug Größe\r\n");
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] {
        return rows() == QStringList{QStringLiteral("Erster.pb:2: If größe"),
                                     QStringLiteral("Erster.pb:3: \tDebug Größe"), before[2]};
    }));
    m_folder->write(QStringLiteral("Älter.pb"), "; alt\r\n; älter\r\nIf größe\r\n");
    const std::filesystem::path older = m_folder->path(QStringLiteral("Älter.pb")).toStdString();
    std::filesystem::last_write_time(older, std::filesystem::last_write_time(older) -
                                                std::chrono::hours(24));
    std::filesystem::rename(older,
                            m_folder->path(QStringLiteral("Archiv/Erster.pb")).toStdString());
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] {
        return rows() == QStringList{QStringLiteral("Erster.pb:3: If größe"), before[2]};
    }));
    QVERIFY(QFile::remove(m_folder->path(QStringLiteral("Archiv/Unter/Zweiter.pb"))));
    QTest::keyClick(&field(), Qt::Key_Down);
    QTest::keyClick(&results(), Qt::Key_End);
    QTest::keyClick(&results(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 2; }));
    QCOMPARE(window().nameField().text(), QStringLiteral("Erster.pb"));
}

void SearchPanelTest::openingAResultOffersToSaveFirst() {
    QTest::mouseClick(window().fileList().viewport(), Qt::LeftButton);
    search(QStringLiteral("debug"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 1; }));
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    window().tabPanel().setCurrentIndex(1);
    type(window().editor(), QStringLiteral("typed "));
    QVERIFY(iterateUntil(*m_session, [&] { return m_session->commands().state().modified; }));
    m_answers->clickButton(QMessageBox::No);
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] { return m_answers->pending() == 0; }));
    QCOMPARE(m_answers->messages(), QStringList{SAVE_QUESTION});
    QVERIFY(iterateUntil(*m_session, [&] { return !m_session->commands().state().modified; }));
    QCOMPARE(window().editor().textCursor().selectedText(), QStringLiteral("Debug"));
}

void SearchPanelTest::f3GoesToTheNextResult() {
    search(QStringLiteral("größe"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 3; }));
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    QTest::keyClick(&window(), Qt::Key_F3);
    QVERIFY(
        iterateUntil(*m_session, [&] { return window().htmlView().selectionStart().first == 2; }));
    QTest::keyClick(&window(), Qt::Key_F3);
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Zweiter.pb"; }));
    QTest::keyClick(&window(), Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    QCOMPARE(results().currentIndex().row(), 1);
}

void SearchPanelTest::invalidExpressionSaysWhy() {
    search(QString());
    child<QCheckBox>("SearchExpression").click();
    type(field(), QStringLiteral("a("));
    QVERIFY(iterateUntil(*m_session, [&] {
        return child<QLabel>("SearchStatus").text() ==
               QStringLiteral("Ungültiger regulärer Ausdruck: missing ): a(");
    }));
    QVERIFY(rows().isEmpty());
}

// The rows stop at SearchRunner::MAX_ROWS; the status says that there are more only when there
// are.
void SearchPanelTest::moreMatchesThanRowsAreTold_data() {
    QTest::addColumn<int>("matches");
    QTest::addColumn<QString>("status");
    const int rows = SearchRunner::MAX_ROWS;
    QTest::newRow("as many as rows") << rows << QStringLiteral("%1 Treffer").arg(rows);
    QTest::newRow("one more")
        << rows + 1
        << QStringLiteral("%1 Treffer (es gibt mehr; nur die ersten %1 werden gezeigt)").arg(rows);
}

void SearchPanelTest::moreMatchesThanRowsAreTold() {
    QFETCH(int, matches);
    QFETCH(QString, status);
    QByteArray text;
    for (int line = 0; line < matches; ++line)
        text += "Ziel\r\n";
    m_folder->write(QStringLiteral("Archiv/Viele.pb"), text);
    search(QStringLiteral("ziel"));
    QVERIFY(iterateUntil(*m_session, [&] {
        return !child<QLabel>("SearchStatus").text().contains(u'…') &&
               results().model()->rowCount() > 0;
    }));
    QCOMPARE(child<QLabel>("SearchStatus").text(), status);
    QCOMPARE(results().model()->rowCount(), SearchRunner::MAX_ROWS);
}

// A file that cannot be read may hold matches: the status says how many could not, its tip which.
void SearchPanelTest::filesThatCannotBeReadAreTold() {
    // Its reads fail for root too, which the tests run as.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), m_folder->path("Archiv/Speicher.pb")));
    search(QStringLiteral("größe"));
    QVERIFY(iterateUntil(*m_session, [&] {
        return child<QLabel>("SearchStatus").text() ==
               QStringLiteral("3 Treffer (nicht lesbar: 1)");
    }));
    QCOMPARE(child<QLabel>("SearchStatus").toolTip(),
             QStringLiteral("Archiv/Speicher.pb: ") + QString::fromStdString(std::strerror(EIO)));
    type(field(), QStringLiteral("x"));
    QVERIFY(iterateUntil(*m_session, [&] {
        return child<QLabel>("SearchStatus").text() ==
               QStringLiteral("Nichts gefunden (nicht lesbar: 1)");
    }));
    field().clear();
    type(field(), QStringLiteral("a("));
    child<QCheckBox>("SearchExpression").click();
    QVERIFY(iterateUntil(*m_session, [&] {
        return child<QLabel>("SearchStatus").text().startsWith(QStringLiteral("Ungültiger"));
    }));
    QCOMPARE(child<QLabel>("SearchStatus").toolTip(), QString());
}

// Names from old Windows systems are Windows-1252, and a folder made here may hold them, or the
// other way round: each part of the path shows as it reads.
void SearchPanelTest::aFileNameThatIsNotUtf8ShowsItsUmlauts_data() {
    QTest::addColumn<std::string>("folder");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("in the archive") << std::string()
                                    << std::string("Gr\xF6\xDF"
                                                   "e.pb")
                                    << QStringLiteral("Größe.pb:1: Debug zzz");
    QTest::newRow("in a folder named in UTF-8") << std::string("\xC3\x9C"
                                                               "bung")
                                                << std::string("Gr\xF6\xDF"
                                                               "e.pb")
                                                << QStringLiteral("Übung/Größe.pb:1: Debug zzz");
    QTest::newRow("UTF-8 in a folder named in Windows-1252")
        << std::string("\xDC"
                       "bung")
        << std::string("Gr\xC3\xB6\xC3\x9F"
                       "e.pb")
        << QStringLiteral("Übung/Größe.pb:1: Debug zzz");
}

void SearchPanelTest::aFileNameThatIsNotUtf8ShowsItsUmlauts() {
    QFETCH(std::string, folder);
    QFETCH(std::string, name);
    QFETCH(QString, shown);
    const std::filesystem::path archive =
        QFile::encodeName(m_folder->path()).toStdString() + "/Archiv";
    const std::filesystem::path made = folder.empty() ? archive / name : archive / folder;
    // The working folder could not remove a name it cannot decode.
    const auto removeMade = qScopeGuard([&] { std::filesystem::remove_all(made); });
    if (!folder.empty())
        QVERIFY(std::filesystem::create_directory(made));
    QVERIFY(std::ofstream(archive / folder / name, std::ios::binary) << "Debug zzz\r\n");
    search(QStringLiteral("zzz"));
    QVERIFY(iterateUntil(*m_session, [&] { return !rows().isEmpty(); }));
    QCOMPARE(rows(), QStringList{shown});
}

void SearchPanelTest::ctrlFFindsInTheEditorWhileItsTabIsShown() {
    search(QStringLiteral("debug"));
    QVERIFY(iterateUntil(*m_session, [&] { return rows().size() == 1; }));
    QTest::keyClick(&field(), Qt::Key_Return);
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    window().tabPanel().setCurrentIndex(1);
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field().hasFocus());
    QVERIFY(!results().isVisible());
    field().clear();
    // From the match of the result on, the editor's cursor: "Debug" on the second line.
    type(field(), QStringLiteral("GRÖ"));
    QTextCursor cursor = window().editor().textCursor();
    QCOMPARE(cursor.selectedText(), QStringLiteral("Grö"));
    QCOMPARE(cursor.blockNumber(), 1);
    QTest::keyClick(&window(), Qt::Key_F3); // round the end
    cursor = window().editor().textCursor();
    QCOMPARE(cursor.selectedText(), QStringLiteral("grö"));
    QCOMPARE(cursor.blockNumber(), 0);
    QTest::keyClick(&window(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(window().editor().textCursor().blockNumber(), 1);
}

void SearchPanelTest::ctrlFFindsInThePageOnItsWay() {
    FileList& list = window().fileList();
    clickRow(list, rowNamed(list, "Erster.pb"));
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Erster.pb"; }));
    // Typed at once: the page of the click may still be on its way; the find is in that page.
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
    type(field(), QStringLiteral("debug"));
    QVERIFY(iterateUntilPageShown(*m_session));
    QCOMPARE(window().htmlView().selectedText(), QStringLiteral("Debug"));
    QCOMPARE(window().htmlView().selectionStart(), std::make_pair(2, 5));
    type(field(), QStringLiteral("x"));
    QCOMPARE(child<QLabel>("SearchStatus").text(), QStringLiteral("Nichts gefunden"));
}

// Nested repetitions make the matcher give up on a long run of "a": in the page and in the editor
// the find says so rather than "Nichts gefunden", and the editor's names the line.
void SearchPanelTest::expressionThatGivesUpIsTold() {
    m_folder->write(QStringLiteral("Archiv/Schwer.pb"), QByteArray(40, 'a') + "d b\r\n");
    FileList& list = window().fileList();
    clickRow(list, rowNamed(list, "Schwer.pb"));
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Schwer.pb"; }));
    QVERIFY(iterateUntilPageShown(*m_session));
    for (const int tab : {0, 1}) {
        window().tabPanel().setCurrentIndex(tab);
        QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
        if (!child<QCheckBox>("SearchExpression").isChecked())
            child<QCheckBox>("SearchExpression").click();
        field().clear();
        type(field(), QStringLiteral("(a*)*b"));
        QVERIFY(iterateUntil(*m_session, [&] {
            return child<QLabel>("SearchStatus").text() ==
                   (tab == 0 ? QStringLiteral("Ausdruck zu aufwendig")
                             : QStringLiteral("Ausdruck zu aufwendig in Zeile 1"));
        }));
        QTest::keyClick(&field(), Qt::Key_Escape);
    }
}

// Enter and F3 go through the page's matches in order and round its end: one at the page's very
// first character too, and whole words as the archive search counts them ("$" and "#" belong).
void SearchPanelTest::findInThePageGoesThroughEachMatch_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QList<int>>("columnsInLineOne");
    QTest::newRow("at the first character")
        << QByteArray("foo foo\r\nbar") << "foo" << false << QList<int>{1, 5, 1};
    QTest::newRow("whole words") << QByteArray("a$ a a# #a _a a") << "a" << true
                                 << QList<int>{4, 15, 4};
}

void SearchPanelTest::findInThePageGoesThroughEachMatch() {
    QFETCH(QByteArray, source);
    QFETCH(QString, text);
    QFETCH(bool, wholeWord);
    QFETCH(QList<int>, columnsInLineOne);
    m_folder->write(QStringLiteral("Archiv/Seite.pb"), source);
    FileList& list = window().fileList();
    QVERIFY(iterateUntil(*m_session, [&] { return rowNamed(list, "Seite.pb") >= 0; }));
    clickRow(list, rowNamed(list, "Seite.pb"));
    QVERIFY(iterateUntil(*m_session, [&] { return window().nameField().text() == "Seite.pb"; }));
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
    child<QCheckBox>("SearchWholeWord").setChecked(wholeWord);
    type(field(), text);
    for (const int column : columnsInLineOne) {
        QVERIFY(iterateUntilPageShown(*m_session));
        QCOMPARE(window().htmlView().selectionStart(), std::make_pair(1, column));
        QTest::keyClick(&field(), Qt::Key_Return);
    }
}

QTEST_MAIN(SearchPanelTest)
#include "SearchPanelTest.moc"
