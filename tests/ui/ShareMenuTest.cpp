// The "Share" menu in the real window: its items against the open file, the clipboard's formats,
// the selection, and the PDF it writes.

#include "WindowTesting.h"
#include "highlight/ShareFormats.h"
#include "highlight/Vocabulary.h"
#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace quelltruhe;

namespace {

// Umlauts in Windows-1252, a tab, the characters HTML reserves and a keyword.
const QByteArray SOURCE = "; Gr\xFC\xDF"
                          "e\r\n\tIf a<b & c\r\n\tDebug \"\xE4\"\r\nEndIf\r\n";

// A source whose pages take long enough to show their progress.
QByteArray largeSource() {
    QByteArray source;
    for (int line = 1; line <= 200'000; ++line)
        source += "Debug " + QByteArray::number(line) + "\r\n";
    return source;
}

// Writes of this process past `bytes` fail with EFBIG while it lasts, as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        // Unchecked: a limit not set shows as the test failing.
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limited{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

  private:
    void (*m_previousHandler)(int);
    rlimit m_previous{};
};

} // namespace

class ShareMenuTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void itemsAreDisabledWithoutAnOpenFile();
    void copyAsHtmlGivesTheFragmentAndTheText();
    void copyAsBBCodeGivesTheForumCode_data();
    void copyAsBBCodeGivesTheForumCode();
    void copyTakesWhatTheVisibleTabShows_data();
    void copyTakesWhatTheVisibleTabShows();
    void copyTakesTheSelectionOfTheVisibleTab_data();
    void copyTakesTheSelectionOfTheVisibleTab();
    void exportWritesAPdfWithTheSourceOnNumberedPages();
    void exportStoppedLeavesAnEarlierFileAsItWas();
    void printToAFileStoppedLeavesAnEarlierFileAsItWas();
    void exportAsksBeforeReplacingAFile();
    void aPdfThatCannotBeWrittenSaysWhy();
    void aPdfCutOffByAFullDiskReplacesNothing();

  private:
    MainWindow& window() { return m_session->window(); }
    QMenu& menu() { return m_session->shareMenu().menu(); }
    void openFile(const std::string& fileName);
    // Opens the menu with the mouse and returns it open.
    void openMenu();
    void chooseItem(const QString& text);
    std::string shared(ShareFormat format, const QByteArray& bytes) {
        return shareText(format, bytes.toStdString(), "Quelle.pb", Vocabulary::builtIn());
    }

    std::unique_ptr<WindowWorkingFolder> m_folder;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ModalAnswers> m_answers;
};

void ShareMenuTest::init() {
    m_folder = std::make_unique<WindowWorkingFolder>();
    m_folder->write(QStringLiteral("Archiv/Quelle.pb"), SOURCE);
    m_session = std::make_unique<Session>();
    QVERIFY(m_session->start());
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    m_answers = std::make_unique<ModalAnswers>();
    QGuiApplication::clipboard()->clear();
}

void ShareMenuTest::cleanup() {
    QCOMPARE(m_answers->unexpected(), 0);
    QCOMPARE(m_answers->pending(), 0);
    m_answers.reset();
    m_session.reset();
    m_folder.reset();
}

void ShareMenuTest::openFile(const std::string& fileName) {
    const int row = rowNamed(window().fileList(), fileName);
    QVERIFY2(row >= 0, fileName.c_str());
    clickRow(window().fileList(), row);
    QVERIFY(iterateUntil(*m_session,
                         [&] { return window().nameField().text().toStdString() == fileName; }));
    QVERIFY(iterateUntilPageShown(*m_session));
}

void ShareMenuTest::openMenu() {
    QMenuBar* bar = window().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu().menuAction()).center());
    QTRY_VERIFY(menu().isVisible());
}

void ShareMenuTest::chooseItem(const QString& text) {
    openMenu();
    for (QAction* action : menu().actions()) {
        if (action->text() == text) {
            QVERIFY2(action->isEnabled(), qPrintable(text));
            QTest::mouseClick(&menu(), Qt::LeftButton, {}, menu().actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}

void ShareMenuTest::itemsAreDisabledWithoutAnOpenFile() {
    const auto enabledItems = [this] {
        QStringList items;
        for (const QAction* action : menu().actions()) {
            if (action->isSeparator())
                items.append(QStringLiteral("-"));
            else if (action->isEnabled())
                items.append(action->text());
        }
        return items;
    };
    openMenu();
    QCOMPARE(enabledItems(), QStringList({"-"}));
    menu().close();
    openFile("Quelle.pb");
    openMenu();
    QCOMPARE(enabledItems(), (QStringList{"Copy as BBCode", "Copy as Coloured BBCode",
                                          "Copy as HTML", "-", "Print…", "Export as PDF…"}));
    menu().close();
}

void ShareMenuTest::copyAsHtmlGivesTheFragmentAndTheText() {
    openFile("Quelle.pb");
    chooseItem(QStringLiteral("Copy as HTML"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasFormat(QStringLiteral("text/html")));
    QVERIFY(data->hasFormat(QStringLiteral("text/plain")));
    QCOMPARE(data->html().toStdString(), shared(ShareFormat::HtmlFragment, SOURCE));
    QCOMPARE(data->text(), QStringLiteral("; Grüße\n\tIf a<b & c\n\tDebug \"ä\"\nEndIf"));
}

void ShareMenuTest::copyAsBBCodeGivesTheForumCode_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("source");
    // A UTF-8 source after its mark begins with U+FEFF, which the text keeps.
    const QByteArray marks = "\xEF\xBB\xBF\xEF\xBB\xBFIf a\n";
    for (const QByteArray& source : {SOURCE, marks}) {
        const char* kind = source == SOURCE ? "Windows-1252" : "two marks";
        QTest::addRow("plain, %s", kind) << "Copy as BBCode" << int(ShareFormat::BBCode) << source;
        QTest::addRow("coloured, %s", kind)
            << "Copy as Coloured BBCode" << int(ShareFormat::ColouredBBCode) << source;
    }
}

// Forum code is text only: a program that takes HTML must not prefer a form of it.
void ShareMenuTest::copyAsBBCodeGivesTheForumCode() {
    QFETCH(QString, item);
    QFETCH(int, format);
    QFETCH(QByteArray, source);
    m_folder->write(QStringLiteral("Archiv/Quelle.pb"), source);
    openFile("Quelle.pb");
    chooseItem(item);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(!data->hasHtml());
    QCOMPARE(data->text().toStdString(), shared(ShareFormat(format), source));
}

void ShareMenuTest::copyTakesWhatTheVisibleTabShows_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("edited");
    QTest::newRow("page, unsaved changes") << 0 << false;
    QTest::newRow("editor, unsaved changes") << 1 << true;
}

// The page shows the file as it is on disk, the Edit tab the text with its unsaved changes.
void ShareMenuTest::copyTakesWhatTheVisibleTabShows() {
    QFETCH(int, tab);
    QFETCH(bool, edited);
    openFile("Quelle.pb");
    window().tabPanel().setCurrentIndex(1);
    window().editor().setFocus();
    QTest::keyClick(&window().editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(&window().editor(), "Neu ");
    QVERIFY(iterateUntil(*m_session, [&] { return m_session->commands().state().modified; }));
    window().tabPanel().setCurrentIndex(tab);
    chooseItem(QStringLiteral("Copy as BBCode"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text().toStdString(),
             shared(ShareFormat::BBCode, edited ? "Neu " + SOURCE : SOURCE));
}

void ShareMenuTest::copyTakesTheSelectionOfTheVisibleTab_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("selected");
    // The page shows the tab as four spaces.
    QTest::newRow("page") << 0 << QStringLiteral("Grüße\n    If");
    QTest::newRow("editor") << 1 << QStringLiteral("Grüße\n\tIf");
}

// The selection begins inside the comment: in colour it stays a piece of that comment.

void ShareMenuTest::copyTakesTheSelectionOfTheVisibleTab() {
    QFETCH(int, tab);
    QFETCH(QString, selected);
    openFile("Quelle.pb");
    QTabBar* tabs = window().tabPanel().tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    QCOMPARE(window().tabPanel().currentIndex(), tab);
    if (tab == 0) {
        HtmlView& view = window().htmlView();
        const QString text = view.pageText();
        const qsizetype start = text.indexOf(QStringLiteral("Grüße"));
        QVERIFY(start >= 0);
        // A drag with the mouse from the first character to behind the last.
        const auto cellOf = [&text](qsizetype at) {
            const qsizetype lineStart = text.lastIndexOf(u'\n', at - 1) + 1;
            return std::make_pair(int(text.first(at).count(u'\n')) + 1, int(at - lineStart) + 1);
        };
        const auto [line, column] = cellOf(start);
        const auto [endLine, endColumn] = cellOf(start + selected.size());
        const QPoint half(1, view.fontMetrics().height() / 2);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {},
                          view.cellPosition(line, column) + half);
        QTest::mouseMove(view.viewport(), view.cellPosition(endLine, endColumn) + half);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {},
                            view.cellPosition(endLine, endColumn) + half);
        QCOMPARE(view.selectedText(), selected);
    } else {
        QPlainTextEdit& editor = window().editor();
        QTextCursor cursor = editor.textCursor();
        const qsizetype start = cursor.document()->toPlainText().indexOf(QStringLiteral("Grüße"));
        QVERIFY(start >= 0);
        cursor.setPosition(int(start));
        cursor.setPosition(int(start + selected.size()), QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    chooseItem(QStringLiteral("Copy as BBCode"));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("[code]\n") + selected + QStringLiteral("\n[/code]\n"));
    chooseItem(QStringLiteral("Copy as Coloured BBCode"));
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        QStringLiteral("[color=#00ABAB]Grüße[/color]\n    [color=#005050][b]If[/b][/color]\n"));
}

// The PDF's text, as a reader extracts it, holds the file name, the page numbers and the source.
void ShareMenuTest::exportWritesAPdfWithTheSourceOnNumberedPages() {
    // A word too long for the paper wraps; the reader then gives it in pieces.
    const QString longWord(300, u'x');
    QByteArray longSource = SOURCE + "Debug \"" + longWord.toLatin1() + "\"\r\n";
    for (int line = 1; line <= 150; ++line)
        longSource += "Debug " + QByteArray::number(line) + "\r\n";
    m_folder->write(QStringLiteral("Archiv/Lang.pb"), longSource);
    QVERIFY(
        iterateUntil(*m_session, [&] { return rowNamed(window().fileList(), "Lang.pb") >= 0; }));
    openFile("Lang.pb");
    // Without an extension the file gets ".pdf".
    m_answers->choosePath(m_folder->path(QStringLiteral("Lang")));
    chooseItem(QStringLiteral("Export as PDF…"));
    QTRY_VERIFY(m_folder->isFile(QStringLiteral("Lang.pdf")));

    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {m_folder->path(QStringLiteral("Lang.pdf")), "-"});
    QVERIFY2(reader.waitForFinished(10000), "pdftotext (poppler-utils) did not run");
    QCOMPARE(reader.exitCode(), 0);
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString& expected :
         {QStringLiteral("Lang.pb"), QStringLiteral("; Grüße"), QStringLiteral("If a<b & c"),
          QStringLiteral("Debug \"ä\""), QStringLiteral("Debug 1\n"), QStringLiteral("Debug 150")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
    QVERIFY(!text.contains(longWord));
    QVERIFY(QString(text).remove(u'\n').contains(longWord));
    // How many lines a page holds depends on the face; that the lines take more than one does not.
    const QRegularExpressionMatch last =
        QRegularExpression(QStringLiteral("(\\d+) / \\1")).match(text);
    QVERIFY2(last.hasMatch(), qPrintable(text));
    const int pages = last.captured(1).toInt();
    QVERIFY(pages > 1);
    for (int page = 1; page <= pages; ++page)
        QVERIFY(text.contains(QStringLiteral("%1 / %2").arg(page).arg(pages)));
    QVERIFY(!text.contains(QStringLiteral("%1 / %2").arg(pages + 1).arg(pages)));
}

// A large source shows its progress, which can stop the export; the PDF of its name that it was
// to replace stays as it was, and no failure is reported.
void ShareMenuTest::exportStoppedLeavesAnEarlierFileAsItWas() {
    m_folder->write(QStringLiteral("Archiv/Gross.pb"), largeSource());
    m_folder->write(QStringLiteral("Gross.pdf"), "earlier");
    QVERIFY(
        iterateUntil(*m_session, [&] { return rowNamed(window().fileList(), "Gross.pb") >= 0; }));
    openFile("Gross.pb");
    // The dialog offers the source's name with ".pdf" in the working folder.
    m_answers->add([](QWidget& modal) {
        QTest::keyClick(modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                        Qt::Key_Return);
    });
    m_answers->clickButton(QMessageBox::Yes);
    bool progressShown = false;
    m_answers->add([&progressShown](QWidget& modal) {
        progressShown = qobject_cast<QProgressDialog*>(&modal) != nullptr;
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    chooseItem(QStringLiteral("Export as PDF…"));
    QTRY_COMPARE(m_answers->pending(), 0);
    QVERIFY(progressShown);
    QCOMPARE(m_folder->read(QStringLiteral("Gross.pdf")), QByteArray("earlier"));
    QCOMPARE(m_answers->messages(),
             QStringList(QStringLiteral("Eine Datei mit diesem Namen existiert bereits!\n") +
                         m_folder->path(QStringLiteral("Gross.pdf")) +
                         QStringLiteral("\nErsetzen ?")));
}

// Printed to a file and stopped, the print leaves the file of that name as it was, as a stopped
// export does, rather than the sheets painted so far.
void ShareMenuTest::printToAFileStoppedLeavesAnEarlierFileAsItWas() {
    m_folder->write(QStringLiteral("Archiv/Gross.pb"), largeSource());
    m_folder->write(QStringLiteral("Druck.pdf"), "earlier");
    QVERIFY(
        iterateUntil(*m_session, [&] { return rowNamed(window().fileList(), "Gross.pb") >= 0; }));
    openFile("Gross.pb");
    const QString path = m_folder->path(QStringLiteral("Druck.pdf"));
    m_answers->add([path](QWidget& modal) {
        QVERIFY2(qobject_cast<QPrintDialog*>(&modal), "a print dialog was expected");
        auto* file = modal.findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file);
        file->setText(path);
        QTest::keyClick(&modal, Qt::Key_Return);
    });
    // The print dialog's own question, whether to replace the file.
    m_answers->clickButton(QMessageBox::Yes);
    // Stopped once some sheets are painted: the first half of the progress counts the lines.
    bool stopped = false;
    m_answers->add([&stopped](QWidget& modal) {
        auto* progress = qobject_cast<QProgressDialog*>(&modal);
        QVERIFY2(progress, "a progress window was expected");
        auto* watch = new QTimer(progress);
        QObject::connect(watch, &QTimer::timeout, progress, [progress, &stopped] {
            if (!stopped && progress->value() > progress->maximum() / 2 + 10) {
                stopped = true;
                QTest::keyClick(progress, Qt::Key_Escape);
            }
        });
        watch->start(10);
    });
    chooseItem(QStringLiteral("Print…"));
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 20000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_folder->read(QStringLiteral("Druck.pdf")), QByteArray("earlier"));
    QCOMPARE(QDir(m_folder->path(QString())).entryList({QStringLiteral("Druck*")}),
             QStringList(QStringLiteral("Druck.pdf")));
}

// A file of the chosen name is replaced only when the user says so; No leaves it as it was.
void ShareMenuTest::exportAsksBeforeReplacingAFile() {
    m_folder->write(QStringLiteral("Notizen.pdf"), "notes");
    openFile("Quelle.pb");
    m_answers->choosePath(m_folder->path(QStringLiteral("Notizen")));
    m_answers->clickButton(QMessageBox::No);
    chooseItem(QStringLiteral("Export as PDF…"));
    QTRY_COMPARE(m_answers->pending(), 0);
    QCOMPARE(m_folder->read(QStringLiteral("Notizen.pdf")), QByteArray("notes"));
    QCOMPARE(m_answers->messages().size(), 1);
}

// A link of the chosen name that leads into a folder that is not there: the PDF cannot be
// written, and the notice names the path and the reason.
void ShareMenuTest::aPdfThatCannotBeWrittenSaysWhy() {
    const QString path = m_folder->path(QStringLiteral("Kaputt.pdf"));
    QVERIFY(QFile::link(m_folder->path(QStringLiteral("fehlt/Kaputt.pdf")), path));
    openFile("Quelle.pb");
    m_answers->choosePath(path);
    m_answers->clickButton(QMessageBox::Ok);
    chooseItem(QStringLiteral("Export as PDF…"));
    QTRY_COMPARE(m_answers->pending(), 0);
    QCOMPARE(m_answers->messages().size(), 1);
    const QStringList notice = m_answers->messages()[0].split(u'\n');
    QCOMPARE(notice.size(), 3);
    QCOMPARE(notice[0], QStringLiteral("Fehler: PDF konnte nicht geschrieben werden!"));
    QCOMPARE(notice[1], path);
    QVERIFY(!notice[2].isEmpty());
}

// A disk that fills up before the PDF's last bytes are written, as a limit on the size of the
// files this process writes stands in for: the earlier file stays, and the user is told.
void ShareMenuTest::aPdfCutOffByAFullDiskReplacesNothing() {
    m_folder->write(QStringLiteral("Voll.pdf"), "earlier");
    openFile("Quelle.pb");
    m_answers->choosePath(m_folder->path(QStringLiteral("Voll.pdf")));
    m_answers->clickButton(QMessageBox::Yes);
    m_answers->clickButton(QMessageBox::Ok);
    {
        const FileSizeLimit limit(1000);
        chooseItem(QStringLiteral("Export as PDF…"));
        QTRY_COMPARE(m_answers->pending(), 0);
    }
    QCOMPARE(m_folder->read(QStringLiteral("Voll.pdf")), QByteArray("earlier"));
    QCOMPARE(m_answers->messages().size(), 2);
    QVERIFY(m_answers->messages()[1].startsWith(
        QStringLiteral("Fehler: PDF konnte nicht geschrieben werden!")));
    QCOMPARE(QDir(m_folder->path(QString())).entryList({QStringLiteral("Voll.pdf*")}),
             QStringList(QStringLiteral("Voll.pdf")));
}

QTEST_MAIN(ShareMenuTest)
#include "ShareMenuTest.moc"
