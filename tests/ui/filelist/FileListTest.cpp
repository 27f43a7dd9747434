/*
 * Checks a FileList against a real folder tree: init() builds it in a temporary directory, makes
 * that the working directory, and shows the list in a window. The tests bind locations, which are
 * a folder followed by patterns, then change the disk or send clicks and keys, and compare rows,
 * selection and reported signals. Changes on disk reach the list through the event loop, so those
 * tests poll with the QTRY macros, often against a second list bound afresh. cleanup() deletes the
 * window before the folder, so that no list watches the tree while it is removed.
 */
#include "ui/filelist/FileList.h"

#include "ui/filelist/FolderWatcher.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using quelltruhe::FileList;

namespace {

// Two patterns, divided by a semicolon. The path is relative and works because init() makes the
// temporary directory the current one.
const std::string ARCHIVE = "Archiv/*.pb;*.pbi";

// The file is closed on return, so its full size is on disk for whatever reads it next. A failed
// check leaves only this helper; the test is marked as failed but goes on.
void writeFile(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(size, 'x')), size);
}

// Folders too, which QFile cannot open to set their time. Access and write time both, as a copy
// that keeps times does: the kernel reports that as an attribute change, not as a write.
void setModified(const QString& path, const QDateTime& time) {
    // Whole seconds only. at() has no fraction either, so a time is read back as it was set.
    const timespec stamp{static_cast<time_t>(time.toSecsSinceEpoch()), 0};
    const timespec times[2] = {stamp, stamp};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The rows in the order shown, ".." included, so comparing two results compares the sorting too.
QStringList names(const FileList& list) {
    QStringList result;
    for (int row = 0; row < list.itemCount(); ++row)
        result.append(QString::fromStdString(list.itemName(row)));
    // A name that is no valid UTF-8 does not survive this conversion; such names have to be
    // compared through itemName().
    return result;
}

// The first row of that name, or -1 when there is none. The tests use this on purpose: an empty
// name gives -1, which markSelected() takes as no selection.
int rowOf(const FileList& list, const QString& name) {
    return static_cast<int>(names(list).indexOf(name));
}

// Columns are 0 name, 1 size, 2 type and 3 time of change. A row out of range, such as the -1 of
// rowOf(), gives an empty text.
QString cellText(const FileList& list, int row, int column) {
    return list.model()->index(row, column).data().toString();
}

// Every row's name, size and time, which is what a re-read must bring up to date.
QStringList snapshot(const FileList& list) {
    // The type in column 2 is left out, as it follows from the name.
    QStringList rows;
    for (int row = 0; row < list.itemCount(); ++row) {
        rows.append(cellText(list, row, 0) + u'|' + cellText(list, row, 1) + u'|' +
                    cellText(list, row, 3));
    }
    return rows;
}

// A list that never saw the earlier state reads the folder now, which gives the rows an older list
// must arrive at. It has the default sorting, so the two compare only while the older list's order
// was not changed.
QStringList freshSnapshot(const std::string& location) {
    FileList list;
    list.bind(location);
    return snapshot(list);
}

// The inodes that the process's inotify instances watch, one entry per watch.
QList<qulonglong> watchedInodes() {
    // Linux gives each descriptor a text file here, with a line for each watch such as "inotify
    // wd:1 ino:1f4 sdev:...". The number after " ino:" is hexadecimal, so this one is inode 500.
    QList<qulonglong> inodes;
    QDirIterator descriptors("/proc/self/fdinfo", QDir::Files);
    while (descriptors.hasNext()) {
        QFile info(descriptors.next());
        // A descriptor may be closed between listing and opening, as the one used for the listing
        // itself.
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            // The marker is five characters long, which is why the number is read from at + 5 up
            // to the next space.
            const qsizetype at = line.indexOf(" ino:");
            if (line.startsWith("inotify wd:") && at > 0)
                inodes.append(line.mid(at + 5).split(' ').first().toULongLong(nullptr, 16));
        }
    }
    // Duplicates are kept, so that the tests can tell one watch on a folder from two.
    return inodes;
}

// Gives 0 when the path cannot be read, so a missing file counts as not watched.
qulonglong inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// How many notices the kernel keeps for an inotify instance before it drops them.
int noticeQueueLimit() {
    QFile limit("/proc/sys/fs/inotify/max_queued_events");
    // An unreadable or non-numeric setting gives 0, and the fallback below is used instead.
    const int value = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
    return value > 0 ? value : 16384;
}

// Only the year differs between files, so the order of the times is the order of the years.
QDateTime at(int year) {
    return QDateTime(QDate(year, 5, 6), QTime(12, 34, 56));
}

// Ten pixels into the section, clear of the edge where a press would resize the column instead of
// sorting by it. The position takes sideways scrolling into account.
QPoint headerPoint(const FileList& list, int column) {
    return {list.header()->sectionViewportPosition(column) + 10, list.header()->height() / 2};
}

// Through the window system, so that the list sees the events of a real double-click.
void doubleClick(QWidget* target, QPoint pos) {
    // The point is turned into the window's coordinates by way of the screen's. The native window
    // exists only once the widget has been shown, which init() sees to.
    QWindow* window = target->window()->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(target->mapToGlobal(pos)));
}

// Each value is one way the disk can change under the list; rereadsAfterChangeOnDisk() carries it
// out.
enum class Change {
    FileCreated,
    FileRemoved,
    FileRenamed,
    FileGrown,
    FileTimeSet,
    FolderCreated,
    FolderRemoved
};
// Return and the keypad's Enter are different keys in Qt and are tried separately. Backspace and
// the right arrow are here to show that they do not navigate.
enum class UserAction { DoubleClick, Return, KeypadEnter, Backspace, RightArrow };
enum class Click { LeftOnRow, LeftBesideRows, RightOnRow };

} // namespace

// Needed for the enumerations to be column types in the data tables.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(UserAction)
Q_DECLARE_METATYPE(Click)

class FileListTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and before each data row, with cleanup() after it, so no
    // change to the folder reaches the next row.
    void init();
    void cleanup();

    void listsRowsOfLocation_data();
    void listsRowsOfLocation();
    void reportsRowStatesAndTexts();
    void showsTypeAndModifiedTexts_data();
    void showsTypeAndModifiedTexts();
    void reportsNamesAsStoredBytes();
    void showsDriveOverview();
    void startsWithFixedColumns();

    void sortsByClickedHeader_data();
    void sortsByClickedHeader();
    void keepsSortThroughReread();
    void sortsUmlautsBesideTheirLetters_data();
    void sortsUmlautsBesideTheirLetters();

    void rereadsAfterChangeOnDisk_data();
    void rereadsAfterChangeOnDisk();
    void rowsAddedAboveTheViewDoNotMoveIt();
    void watchesTheFolderAlone();
    void burstThatOverflowsTheNoticesEndsCurrent();
    void holdRefreshDefersReread();
    void folderMissingAtBindIsShownOnceMade();
    void folderMadeAnewIsWatchedAgain_data();
    void folderMadeAnewIsWatchedAgain();

    void navigatesFromSelectedRow_data();
    void navigatesFromSelectedRow();
    void reportsUserClicks_data();
    void reportsUserClicks();
    void programSelectionsReportNothing();
    void markSelectedNeitherScrollsNorTakesFocus();

    void backgroundBindAnswersAsBind();

    void modelPassesModelTester();

  private:
    QString m_previousFolder;
    // Deleting this object deletes the tree on disk.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window as its child, like the line edit below. Both pointers are stale from
    // cleanup() until the next init().
    FileList* m_list = nullptr;
    QLineEdit* m_focusHolder = nullptr;
};

// Archiv/ with two folders (one hidden), four listed files with distinct sizes and times (one
// hidden, one upper-case), and two files the patterns leave out.
void FileListTest::init() {
    // Noted before the directory is changed, so that cleanup() can go back.
    m_previousFolder = QDir::currentPath();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir::setCurrent(m_root->path()));

    QVERIFY(QDir().mkpath("Archiv/sub"));
    QVERIFY(QDir().mkpath("Archiv/.cache"));
    writeFile("Archiv/sub/inner.pb", 1);
    writeFile("Archiv/a.pb", 3000);
    writeFile("Archiv/X.PB", 0);
    // One byte over a kilobyte, beside b.pbi with exactly one: the pair shows that sizes are
    // rounded up and still sorted by bytes.
    writeFile("Archiv/.hidden.pb", 1025);
    writeFile("Archiv/b.pbi", 1024);
    writeFile("Archiv/note.txt", 5);
    writeFile("Archiv/a.pb.backup", 5);
    // By time the listed files run b.pbi, X.PB, .hidden.pb, a.pb; by size X.PB, b.pbi, .hidden.pb,
    // a.pb; by name .hidden.pb, a.pb, b.pbi, X.PB. As the three orders differ, a sort by the wrong
    // column shows.
    setModified("Archiv/b.pbi", at(2018));
    setModified("Archiv/X.PB", at(2019));
    // Set after inner.pb was written, since making an entry in a folder changes the folder's own
    // time.
    setModified("Archiv/sub", at(2020));
    setModified("Archiv/.cache", at(2021));
    setModified("Archiv/.hidden.pb", at(2022));
    setModified("Archiv/a.pb", at(2023));

    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 300);
    m_list = new FileList(m_window.get());
    // 400 pixels hold the four columns of 100, and the line edit stands beside the list so that
    // the focus has somewhere else to be.
    m_list->setGeometry(0, 0, 400, 300);
    m_focusHolder = new QLineEdit(m_window.get());
    m_focusHolder->setGeometry(400, 0, 100, 30);
    m_list->bind(ARCHIVE);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void FileListTest::cleanup() {
    // The list goes first and its watches with it. The working directory is left before it is
    // deleted, or the next init() would note a path that no longer exists.
    m_window.reset();
    QVERIFY(QDir::setCurrent(m_previousFolder));
    m_root.reset();
}

void FileListTest::listsRowsOfLocation_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("rows");

    // By name, letter case ignored: "X.PB" after "b.pbi", the hidden ones where "." sorts.
    const QStringList folders{"..", ".cache", "sub"};
    const QStringList pb = folders + QStringList{".hidden.pb", "a.pb", "X.PB"};
    QTest::newRow("archive") << "Archiv/*.pb;*.pbi"
                             << "Archiv/"
                             << folders + QStringList{".hidden.pb", "a.pb", "b.pbi", "X.PB"};
    // File names are case-sensitive here and only "Archiv" exists, so the list must correct the
    // first letter before it reads the folder.
    QTest::newRow("first letter upper-cased") << "archiv/*.pb"
                                              << "Archiv/" << pb;
    QTest::newRow("pattern case ignored") << "Archiv/*.PB"
                                          << "Archiv/" << pb;
    // The pattern has to fit the whole name: one character and ".pb", in either case. ".hidden.pb"
    // has more in front and drops out.
    QTest::newRow("question mark one character")
        << "Archiv/?.pb"
        << "Archiv/" << folders + QStringList{"a.pb", "X.PB"};
    QTest::newRow("star everything")
        << "Archiv/*"
        << "Archiv/"
        << folders + QStringList{".hidden.pb", "a.pb", "a.pb.backup", "b.pbi", "note.txt", "X.PB"};
    // a.pb fits both "A*" and "*.pb" and appears twice; a.pb.backup fits only the first.
    QTest::newRow("listed once per matching pattern")
        << "Archiv/A*;*.pb"
        << "Archiv/" << folders + QStringList{".hidden.pb", "a.pb", "a.pb", "a.pb.backup", "X.PB"};
    // The empty piece between the two semicolons ends the list of patterns, so "*.pb" is not used
    // and a.pb is missing.
    QTest::newRow("patterns end at an empty piece") << "Archiv/*.pbi;;*.pb"
                                                    << "Archiv/" << folders + QStringList{"b.pbi"};
    QTest::newRow("no pattern lists folders only") << "Archiv/"
                                                   << "Archiv/" << folders;
    QTest::newRow("sub-folder") << "Archiv/sub/*.pb"
                                << "Archiv/sub/" << QStringList{"..", "inner.pb"};
    // A folder that is not there still offers ".." as a way out.
    QTest::newRow("missing folder") << "Missing/*.pb"
                                    << "Missing/" << QStringList{".."};
}

void FileListTest::listsRowsOfLocation() {
    QFETCH(QString, location);
    QFETCH(QString, folder);
    QFETCH(QStringList, rows);

    m_list->bind(location.toStdString());

    QCOMPARE(QString::fromStdString(m_list->folderText()), folder);
    QCOMPARE(names(*m_list), rows);
    // init() has already bound a location, so this also covers a second bind() on the same list.
    QCOMPARE(m_list->selectedIndex(), -1);
}

void FileListTest::reportsRowStatesAndTexts() {
    const int parent = rowOf(*m_list, "..");
    const int folder = rowOf(*m_list, "sub");
    const int file = rowOf(*m_list, "a.pb");
    QCOMPARE(parent, 0);
    QCOMPARE(m_list->rowState(parent), FileList::OtherRow);
    QCOMPARE(m_list->rowState(folder), FileList::OtherRow);
    QCOMPARE(m_list->rowState(file), FileList::FileRow);

    m_list->markSelected(file);
    QCOMPARE(m_list->selectedIndex(), file);
    // Compared with a number and not with the names, so that the value of a selected file row is
    // fixed too.
    QCOMPARE(m_list->rowState(file), 5);
    m_list->markSelected(folder);
    QCOMPARE(m_list->rowState(folder), FileList::OtherRow | FileList::SelectedRow);
    QCOMPARE(m_list->rowState(file), FileList::FileRow);

    const int count = m_list->itemCount();
    // Row -1 stands for the header and gives the first column's title. Rows past the end give an
    // empty name, and both have the state 0, so callers may ask without checking the range.
    QCOMPARE(m_list->itemName(-1), std::string("Name"));
    QCOMPARE(m_list->itemName(count), std::string());
    QCOMPARE(m_list->itemName(count + 3), std::string());
    QCOMPARE(m_list->rowState(count), 0);
    QCOMPARE(m_list->rowState(-1), 0);

    // Sizes round up to whole kilobytes: 0, exactly 1024, one byte over, 3000 bytes.
    QCOMPARE(cellText(*m_list, rowOf(*m_list, "X.PB"), 1), QString("0 KB"));
    QCOMPARE(cellText(*m_list, rowOf(*m_list, "b.pbi"), 1), QString("1 KB"));
    // This row tells rounding up from rounding to the nearest: 1025 / 1024 is just over 1, which
    // the nearest would show as 1 KB.
    QCOMPARE(cellText(*m_list, rowOf(*m_list, ".hidden.pb"), 1), QString("2 KB"));
    QCOMPARE(cellText(*m_list, file, 1), QString("3 KB"));
    QCOMPARE(cellText(*m_list, folder, 1), QString());

    // Checks every row, ".." included, for an icon.
    for (int row = 0; row < count; ++row)
        QVERIFY(!m_list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

void FileListTest::showsTypeAndModifiedTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("modified");
    // Short date and time, without the seconds (56).
    QTest::newRow("German") << "de_DE"
                            << "06.05.23 12:34";
    QTest::newRow("English") << "en_US"
                             << "5/6/23 12:34 PM";
}

void FileListTest::showsTypeAndModifiedTexts() {
    QFETCH(QString, locale);
    QFETCH(QString, modified);
    // A default-made QLocale is the current default; it is kept so that it can be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    // The list must take its locale when it is made: the default is put back before bind() reads
    // the folder, and the times still have to appear in the chosen form.
    FileList list;
    QLocale::setDefault(previous);
    list.bind("Archiv/*");

    const QList<std::pair<QString, QString>> types{{"..", ""},
                                                   {"sub", "Ordner"},
                                                   {".cache", "Ordner"},
                                                   {"a.pb", "PureBasic-Quelltext"},
                                                   {"X.PB", "PureBasic-Quelltext"},
                                                   {".hidden.pb", "PureBasic-Quelltext"},
                                                   {"b.pbi", "PureBasic-Include"}};
    for (const auto& [name, type] : types)
        QCOMPARE(cellText(list, rowOf(list, name), 2), type);
    // Other files are named by the system's type database.
    QVERIFY(!cellText(list, rowOf(list, "note.txt"), 2).isEmpty());
    QCOMPARE(cellText(list, rowOf(list, "a.pb"), 3), modified);
    // ".." has neither a type nor a time.
    QCOMPARE(cellText(list, rowOf(list, ".."), 3), QString());
}

void FileListTest::reportsNamesAsStoredBytes() {
    // A Windows-1252 name, which is no valid UTF-8.
    const std::string name = "Gr\xf6\xdf"
                             "e.pb";
    // Made with the system call, since a QString path would be encoded again and not keep these
    // two bytes.
    const int fd = ::open(("Archiv/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    m_list->bind(ARCHIVE);

    int found = -1;
    // Compares the bytes of itemName(), because names() would already have converted them.
    for (int row = 0; row < m_list->itemCount(); ++row)
        found = m_list->itemName(row) == name ? row : found;
    // QTemporaryDir cannot remove a name it cannot decode.
    QCOMPARE(::unlink(("Archiv/" + name).c_str()), 0);
    // Checked only after the file is unlinked: a failing check returns at once and would leave the
    // file behind. The list still has the row, as no event loop has run since.
    QVERIFY(found >= 0);
    // Shown as Windows-1252, as a text that is no UTF-8 is.
    QCOMPARE(m_list->model()->index(found, 0).data().toString(), QStringLiteral("Größe.pb"));
}

void FileListTest::showsDriveOverview() {
    m_list->bind("");

    QCOMPARE(m_list->folderText(), std::string());
    const QStringList rows = names(*m_list);
    // The root and the documents folder are there on any machine; what lies between depends on the
    // mounted drives.
    QVERIFY(rows.size() >= 2);
    QCOMPARE(rows.first(), QString("/"));
    QCOMPARE(rows.last(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/");
    // Leaves out the first and the last row. With just those two the loop does not run.
    for (qsizetype row = 1; row + 1 < rows.size(); ++row) {
        QVERIFY2(rows[row].startsWith("/media/") || rows[row].startsWith("/run/media/"),
                 qPrintable(rows[row]));
        QVERIFY(rows[row].endsWith("/"));
    }
    // Drives count as rows that are no files, like folders do.
    for (int row = 0; row < m_list->itemCount(); ++row)
        QCOMPARE(m_list->rowState(row), FileList::OtherRow);
}

void FileListTest::startsWithFixedColumns() {
    FileList fresh;
    const QHeaderView* header = fresh.header();
    QCOMPARE(header->count(), 4);
    const QStringList titles{"Name", "Size", "Type", "Modified"};
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(fresh.model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(header->sectionSize(column), 100);
    }

    // Set before the list is bound, to show that reading a folder does not reset the width.
    fresh.setNameColumnWidth(160);
    fresh.bind(ARCHIVE);
    QCOMPARE(header->sectionSize(0), 160);

    const QPalette palette = fresh.palette();
    // The selection must look the same without the focus, as the user often works in another
    // field.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::HighlightedText),
             palette.color(QPalette::Active, QPalette::HighlightedText));
}

void FileListTest::sortsByClickedHeader_data() {
    QTest::addColumn<QList<int>>("clickedColumns");
    QTest::addColumn<QStringList>("expected");

    // Folders stand above files although the names would mix them, and ".." stands above both.
    QTest::newRow("name") << QList<int>{0} << QStringList{"..",   ".cache", "sub", ".hidden.pb",
                                                          "a.pb", "b.pbi",  "X.PB"};
    // The second click turns round everything below "..", so the folders come last here.
    QTest::newRow("name reversed")
        << QList<int>{0, 0}
        << QStringList{"..", "X.PB", "b.pbi", "a.pb", ".hidden.pb", "sub", ".cache"};
    QTest::newRow("size") << QList<int>{1} << QStringList{"..",    ".cache",     "sub", "X.PB",
                                                          "b.pbi", ".hidden.pb", "a.pb"};
    QTest::newRow("size reversed")
        << QList<int>{1, 1}
        << QStringList{"..", "a.pb", ".hidden.pb", "b.pbi", "X.PB", "sub", ".cache"};
    // b.pbi and X.PB are older than both folders and still follow them; the time orders only
    // within each group.
    QTest::newRow("modified") << QList<int>{3}
                              << QStringList{"..",   "sub",        ".cache", "b.pbi",
                                             "X.PB", ".hidden.pb", "a.pb"};
    // The turned order belongs to column 0. The click on column 1 starts ascending again and does
    // not take it over.
    QTest::newRow("another header starts ascending")
        << QList<int>{0, 0, 1}
        << QStringList{"..", ".cache", "sub", "X.PB", "b.pbi", ".hidden.pb", "a.pb"};
}

void FileListTest::sortsByClickedHeader() {
    QFETCH(QList<int>, clickedColumns);
    QFETCH(QStringList, expected);
    m_list->markSelected(rowOf(*m_list, "b.pbi"));
    QSignalSpy clicked(m_list, &FileList::listClicked);
    QSignalSpy changed(m_list, &FileList::listChanged);

    for (const int column : clickedColumns)
        QTest::mouseClick(m_list->header()->viewport(), Qt::LeftButton, {},
                          headerPoint(*m_list, column));

    QCOMPARE(names(*m_list), expected);
    // The selection belongs to the entry and not to the row number, so it moves with b.pbi.
    QCOMPARE(m_list->selectedIndex(), rowOf(*m_list, "b.pbi"));
    // A click on the header is not a click in the list, and moving the selected row is not a new
    // choice.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void FileListTest::keepsSortThroughReread() {
    QTest::mouseClick(m_list->header()->viewport(), Qt::LeftButton, {}, headerPoint(*m_list, 0));
    // Belongs between b.pbi and X.PB. Appending it at the end would show that the re-read forgot
    // the order.
    writeFile("Archiv/c.pb", 1);

    QTRY_COMPARE(names(*m_list), (QStringList{"..", ".cache", "sub", ".hidden.pb", "a.pb", "b.pbi",
                                              "c.pb", "X.PB"}));
}

void FileListTest::sortsUmlautsBesideTheirLetters_data() {
    QTest::addColumn<QList<int>>("clickedColumns");
    QTest::newRow("as read") << QList<int>{};
    QTest::newRow("name header") << QList<int>{0};
}

// By their codes, "Ä", "Ü" and "ß" would come after "z".
void FileListTest::sortsUmlautsBesideTheirLetters() {
    QFETCH(QList<int>, clickedColumns);
    // Clears out the files of init(), which fit the patterns and would stand between the ones
    // tested here.
    QVERIFY(QDir("Archiv").removeRecursively());
    QVERIFY(QDir().mkdir("Archiv"));
    for (const char* name :
         {"Zahl.pb", "Übung.pb", "Birne.pb", "Äpfel.pb", "Strom.pb", "Straße.pb"})
        writeFile(QStringLiteral("Archiv/") + QString::fromUtf8(name), 1);
    m_list->bind(ARCHIVE);

    for (const int column : clickedColumns)
        QTest::mouseClick(m_list->header()->viewport(), Qt::LeftButton, {},
                          headerPoint(*m_list, column));

    QCOMPARE(names(*m_list), (QStringList{"..", "Äpfel.pb", "Birne.pb", "Straße.pb", "Strom.pb",
                                          "Übung.pb", "Zahl.pb"}));
}

void FileListTest::rereadsAfterChangeOnDisk_data() {
    QTest::addColumn<Change>("change");
    // Whether the selected file is still listed afterwards, and so still selected.
    QTest::addColumn<bool>("selectionStays");
    QTest::newRow("file created") << Change::FileCreated << true;
    QTest::newRow("file removed") << Change::FileRemoved << false;
    // The new name is listed as well, but the selection is kept by name and does not follow the
    // file.
    QTest::newRow("file renamed") << Change::FileRenamed << false;
    QTest::newRow("file grown in place") << Change::FileGrown << true;
    // Only an attribute change: neither name nor size.
    QTest::newRow("file time set") << Change::FileTimeSet << true;
    QTest::newRow("folder created") << Change::FolderCreated << true;
    QTest::newRow("the listed folder itself removed") << Change::FolderRemoved << false;
}

void FileListTest::rereadsAfterChangeOnDisk() {
    QFETCH(Change, change);
    QFETCH(bool, selectionStays);
    // Noted before the change, for the check further down that the change can be seen at all.
    const QStringList before = snapshot(*m_list);
    m_list->markSelected(rowOf(*m_list, "a.pb"));
    QSignalSpy clicked(m_list, &FileList::listClicked);
    QSignalSpy changed(m_list, &FileList::listChanged);

    switch (change) {
    case Change::FileCreated:
        // Listed before the selected file, which then moves down a row.
        writeFile("Archiv/0new.pb", 10);
        break;
    case Change::FileRemoved:
        QVERIFY(QFile::remove("Archiv/a.pb"));
        break;
    case Change::FileRenamed:
        QVERIFY(QFile::rename("Archiv/a.pb", "Archiv/renamed.pbi"));
        break;
    // The braces close the file at the end of the case, so the 2000 bytes are on disk before the
    // comparison list reads. The size goes from 3000 to 5000 bytes, shown as 3 KB and 5 KB.
    case Change::FileGrown: {
        QFile file("Archiv/a.pb");
        QVERIFY(file.open(QIODevice::Append));
        file.write(QByteArray(2000, 'y'));
        break;
    }
    case Change::FileTimeSet:
        setModified("Archiv/a.pb", at(2001));
        break;
    case Change::FolderCreated:
        QVERIFY(QDir().mkdir("Archiv/newFolder"));
        break;
    case Change::FolderRemoved:
        QVERIFY(QDir("Archiv").removeRecursively());
        break;
    }

    const QStringList after = freshSnapshot(ARCHIVE);
    // If the change did not show in a snapshot, the waiting comparison below would pass at once
    // without a re-read.
    QVERIFY(after != before);
    QTRY_COMPARE(snapshot(*m_list), after);
    // The row is looked up after the re-read. With 0new.pb added, a.pb has moved from row 4 to row
    // 5 and must be selected there.
    QCOMPARE(m_list->selectedIndex(), selectionStays ? rowOf(*m_list, "a.pb") : -1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(changed.count(), 0);
}

// Another program's files that sort before the rows in view: the view keeps showing the same
// entries, scrolled sideways as it was.
void FileListTest::rowsAddedAboveTheViewDoNotMoveIt() {
    QVERIFY(QDir().mkdir("Many"));
    // Names of three digits, so their order as text is also their order as numbers.
    for (int i = 100; i < 300; ++i)
        writeFile(QString("Many/%1.pb").arg(i), 1);
    m_list->bind("Many/*.pb");
    // Wider than the list, so that there is something to scroll sideways.
    m_list->setNameColumnWidth(1000);
    m_list->scrollTo(m_list->model()->index(rowOf(*m_list, "200.pb"), 0),
                     QAbstractItemView::PositionAtTop);
    m_list->horizontalScrollBar()->setValue(50);
    // The name of the row at the top left corner of the view, or an empty text if no row is there.
    const auto topName = [this] { return names(*m_list).value(m_list->indexAt({0, 0}).row()); };
    QCOMPARE(topName(), QStringLiteral("200.pb"));

    // Makes 00.pb to 09.pb and 010.pb to 019.pb. All start with 0 and sort above 100.pb, which
    // pushes the rows in view down by 20.
    for (int i = 0; i < 20; ++i)
        writeFile(QString("Many/0%1.pb").arg(i), 1);
    // 019.pb is written last, so a list that shows it has read all twenty.
    QTRY_VERIFY(names(*m_list).contains("019.pb"));
    QCOMPARE(topName(), QStringLiteral("200.pb"));
    QCOMPARE(m_list->horizontalScrollBar()->value(), 50);
}

// The folder and, for its own name, its parent: no watch per file, none left on a folder shown
// before.
void FileListTest::watchesTheFolderAlone() {
    // Covers the whole process, so a second list still alive in this test would be counted too.
    const QList<qulonglong> watched = watchedInodes();
    QCOMPARE(watched.count(inodeOf("Archiv")), 1);
    QCOMPARE(watched.count(inodeOf(".")), 1);
    for (const char* file : {"Archiv/a.pb", "Archiv/b.pbi", "Archiv/X.PB", "Archiv/sub"})
        QVERIFY2(!watched.contains(inodeOf(file)), file);

    m_list->bind("Archiv/sub/*.pb");
    // "Archiv/sub" needs watches on itself and on "Archiv". The working directory was watched only
    // as the parent of "Archiv" and must be let go.
    QCOMPARE(watchedInodes().count(inodeOf(".")), 0);
    QCOMPARE(watchedInodes().count(inodeOf("Archiv")), 1);
    QCOMPARE(watchedInodes().count(inodeOf("Archiv/sub")), 1);
}

// Enough files written at once that the kernel drops notices, then one more change: the list ends
// current all the same, after one re-read.
void FileListTest::burstThatOverflowsTheNoticesEndsCurrent() {
    QVERIFY(QDir().mkdir("Burst"));
    m_list->bind("Burst/*.pb");
    // A re-read resets the model once, so this counts re-reads.
    QSignalSpy rereads(m_list->model(), &QAbstractItemModel::modelReset);
    // Each new file gives three notices: created, written, closed.
    const int files = std::min(noticeQueueLimit() / 2, 30000);
    for (int i = 0; i < files; ++i)
        writeFile(QString("Burst/%1.pb").arg(i), 1);
    // Made after the burst, when the queue is already full, so its own notice may be among those
    // dropped.
    QVERIFY(QDir().mkdir("Burst/late"));

    QTRY_VERIFY(names(*m_list).contains("late"));
    QCOMPARE(snapshot(*m_list), freshSnapshot("Burst/*.pb"));
    QCOMPARE(rereads.count(), 1);
}

void FileListTest::holdRefreshDefersReread() {
    // A second list without the hold shows when the change has been noticed. Without it, the
    // missing row in the held list could just mean that it is too early.
    FileList witness;
    witness.bind(ARCHIVE);
    m_list->holdRefresh(true);

    writeFile("Archiv/new.pb", 10);
    QTRY_VERIFY(names(witness).contains("new.pb"));
    QCoreApplication::processEvents();
    QVERIFY(!names(*m_list).contains("new.pb"));

    m_list->holdRefresh(false);
    // No waiting here: letting go of the hold must do the postponed re-read before it returns.
    QCOMPARE(snapshot(*m_list), snapshot(witness));
}

// The folder's name in its parent is watched as well: a folder made after the list was bound,
// or made anew after it went, shows what it holds.
void FileListTest::folderMissingAtBindIsShownOnceMade() {
    m_list->bind("Later/*.pb");
    // Nothing can be watched at "Later" yet, so the news of its making has to come from the parent
    // folder.
    QCOMPARE(names(*m_list), QStringList{".."});
    QVERIFY(QDir().mkdir("Later"));
    writeFile("Later/new.pb", 10);
    QTRY_COMPARE(names(*m_list), (QStringList{"..", "new.pb"}));
}

void FileListTest::folderMadeAnewIsWatchedAgain_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("renamedAway");
    QTest::newRow("Archiv removed") << "Archiv" << false;
    QTest::newRow("Archiv renamed away") << "Archiv" << true;
    QTest::newRow("a sub-folder removed") << "Archiv/sub" << false;
    QTest::newRow("a sub-folder renamed away") << "Archiv/sub" << true;
}

void FileListTest::folderMadeAnewIsWatchedAgain() {
    QFETCH(QString, shown);
    QFETCH(bool, renamedAway);
    m_list->bind((shown + "/*.pb").toStdString());
    // A removed folder ends its own watch, while a renamed one keeps its inode and with it the
    // watch. The list has to cope with both.
    if (renamedAway)
        QVERIFY(QDir().rename(shown, "Away"));
    else
        QVERIFY(QDir(shown).removeRecursively());
    // Waits until the loss has been seen, so that the new folder is not taken in by the same
    // re-read.
    QTRY_COMPARE(names(*m_list), QStringList{".."});

    QVERIFY(QDir().mkdir(shown));
    writeFile(shown + "/first.pb", 1);
    QTRY_COMPARE(names(*m_list), (QStringList{"..", "first.pb"}));
    // Watched again, not only read once more.
    writeFile(shown + "/second.pb", 1);
    // The second file changes only the new folder, so it shows up only if that folder has a watch
    // of its own.
    QTRY_COMPARE(names(*m_list), (QStringList{"..", "first.pb", "second.pb"}));
    if (renamedAway) {
        // The folder moved away is not the one shown.
        QSignalSpy rereads(m_list->model(), &QAbstractItemModel::modelReset);
        writeFile("Away/elsewhere.pb", 1);
        // That nothing happens cannot be polled for. Three times the gathering time leaves room
        // for a re-read, had the moved folder still been watched.
        QTest::qWait(3 * int(quelltruhe::FolderWatcher::GATHER_TIME.count()));
        QCOMPARE(rereads.count(), 0);
    }
}

void FileListTest::navigatesFromSelectedRow_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("row");
    QTest::addColumn<UserAction>("action");
    QTest::addColumn<QString>("folder");

    QTest::newRow("double-click enters a sub-folder")
        << "Archiv/*.pb;*.pbi"
        << "sub" << UserAction::DoubleClick << "Archiv/sub/";
    QTest::newRow("Return enters a sub-folder")
        << "Archiv/*.pb;*.pbi"
        << ".cache" << UserAction::Return << "Archiv/.cache/";
    QTest::newRow("keypad Enter enters a sub-folder")
        << "Archiv/*.pb;*.pbi"
        << "sub" << UserAction::KeypadEnter << "Archiv/sub/";
    QTest::newRow("parent entry goes one level up") << "Archiv/sub/*.pb"
                                                    << ".." << UserAction::DoubleClick << "Archiv/";
    QTest::newRow("parent entry of the archive goes to the drives")
        << "Archiv/*.pb;*.pbi"
        << ".." << UserAction::Return << "";
    // One level up from "Missing/" is the empty location, the drives, whether or not the folder
    // exists.
    QTest::newRow("parent entry of a missing folder") << "Missing/*.pb"
                                                      << ".." << UserAction::DoubleClick << "";
    QTest::newRow("drive row enters the drive") << ""
                                                << "/" << UserAction::DoubleClick << "/";
    QTest::newRow("parent entry of the root goes to the drives")
        << "/*"
        << ".." << UserAction::Return << "";
    // Files are not entered: folder, rows and selection stay, and only the click is reported.
    QTest::newRow("double-click on a file stays") << "Archiv/*.pb;*.pbi"
                                                  << "a.pb" << UserAction::DoubleClick << "Archiv/";
    QTest::newRow("Return on a file stays") << "Archiv/*.pb;*.pbi"
                                            << "a.pb" << UserAction::Return << "Archiv/";
    QTest::newRow("Backspace does not navigate") << "Archiv/sub/*.pb"
                                                 << ".." << UserAction::Backspace << "Archiv/sub/";
    QTest::newRow("right arrow does not navigate") << "Archiv/*.pb;*.pbi"
                                                   << "sub" << UserAction::RightArrow << "Archiv/";
}

void FileListTest::navigatesFromSelectedRow() {
    QFETCH(QString, location);
    QFETCH(QString, row);
    QFETCH(UserAction, action);
    QFETCH(QString, folder);
    m_list->bind(location.toStdString());
    const int index = rowOf(*m_list, row);
    QVERIFY(index >= 0);
    // Selected before the spies are made, so a listChanged counted below comes from navigating and
    // not from this choice.
    m_list->markSelected(index);
    const std::string startFolder = m_list->folderText();
    const QStringList before = names(*m_list);
    QSignalSpy clicked(m_list, &FileList::listClicked);
    QSignalSpy changed(m_list, &FileList::listChanged);

    switch (action) {
    case UserAction::DoubleClick:
        doubleClick(m_list->viewport(),
                    m_list->visualRect(m_list->model()->index(index, 0)).center());
        break;
    case UserAction::Return:
        QTest::keyClick(m_list, Qt::Key_Return);
        break;
    case UserAction::KeypadEnter:
        QTest::keyClick(m_list, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case UserAction::Backspace:
        QTest::keyClick(m_list, Qt::Key_Backspace);
        break;
    case UserAction::RightArrow:
        QTest::keyClick(m_list, Qt::Key_Right);
        break;
    }

    QCOMPARE(QString::fromStdString(m_list->folderText()), folder);
    const bool moved = folder.toStdString() != startFolder;
    if (moved) {
        // Takes what follows the last slash, "*.pb;*.pbi" for the archive. An empty location has
        // no slash, and the empty text is taken whole.
        const std::string patterns = location.mid(location.lastIndexOf('/') + 1).toStdString();
        FileList expected;
        // Navigating must keep the patterns, so the rows are compared with a list bound to the new
        // folder with the same ones. For the drives the folder is empty and the patterns stand
        // alone.
        expected.bind(folder.toStdString() + patterns);
        QCOMPARE(names(*m_list), names(expected));
        // The selected row number must not carry over to an unrelated entry in the new folder.
        QCOMPARE(m_list->selectedIndex(), -1);
    } else {
        QCOMPARE(names(*m_list), before);
    }
    QCOMPARE(changed.count(), moved ? 1 : 0);
    // The release that ends a double-click is no click of its own.
    QCOMPARE(clicked.count(), action == UserAction::DoubleClick ? 1 : 0);
}

void FileListTest::reportsUserClicks_data() {
    QTest::addColumn<QString>("selectedBefore");
    QTest::addColumn<Click>("click");
    QTest::addColumn<QString>("target");
    // How often listClicked and then listChanged are expected: the first for each left click, the
    // second only if the selection differs afterwards.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("selectedAfter");

    QTest::newRow("row") << "" << Click::LeftOnRow << "a.pb" << 1 << 1 << "a.pb";
    QTest::newRow("selected row") << "a.pb" << Click::LeftOnRow << "a.pb" << 1 << 0 << "a.pb";
    QTest::newRow("another row") << "a.pb" << Click::LeftOnRow << "sub" << 1 << 1 << "sub";
    // Empty space under the rows clears the selection, and that counts as a change.
    QTest::newRow("beside the rows lets go of the selection")
        << "a.pb" << Click::LeftBesideRows << "" << 1 << 1 << "";
    QTest::newRow("beside the rows without a selection")
        << "" << Click::LeftBesideRows << "" << 1 << 0 << "";
    // The right button neither selects nor reports anything.
    QTest::newRow("right button") << "a.pb" << Click::RightOnRow << "sub" << 0 << 0 << "a.pb";
}

void FileListTest::reportsUserClicks() {
    QFETCH(QString, selectedBefore);
    QFETCH(Click, click);
    QFETCH(QString, target);
    QFETCH(int, clicks);
    QFETCH(int, changes);
    QFETCH(QString, selectedAfter);
    m_list->markSelected(rowOf(*m_list, selectedBefore));
    QSignalSpy clicked(m_list, &FileList::listClicked);
    QSignalSpy changed(m_list, &FileList::listChanged);
    // Keeps the selection as a receiver of listClicked sees it, which must already be the new one.
    // The lambda refers to locals; the connection ends when cleanup() deletes the list.
    QList<int> selectedAtClick;
    connect(m_list, &FileList::listClicked, this,
            [&] { selectedAtClick.append(m_list->selectedIndex()); });

    // Five pixels above the lower edge of the view, below the few rows of the archive.
    QPoint point(10, m_list->viewport()->height() - 5);
    if (click != Click::LeftBesideRows)
        point = m_list->visualRect(m_list->model()->index(rowOf(*m_list, target), 0)).center();
    // Makes sure that the point is where the case needs it, on a row or beside all of them.
    QCOMPARE(m_list->indexAt(point).isValid(), click != Click::LeftBesideRows);
    QTest::mouseClick(m_list->viewport(),
                      click == Click::RightOnRow ? Qt::RightButton : Qt::LeftButton, {}, point);

    const int selected = rowOf(*m_list, selectedAfter);
    QCOMPARE(m_list->selectedIndex(), selected);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(changed.count(), changes);
    // The list constructor takes a count and a value: one click gives one entry with the new row,
    // and the right button gives an empty list.
    QCOMPARE(selectedAtClick, QList<int>(clicks, selected));
}

void FileListTest::programSelectionsReportNothing() {
    QSignalSpy clicked(m_list, &FileList::listClicked);
    QSignalSpy changed(m_list, &FileList::listChanged);

    m_list->markSelected(2);
    // Binds while a row is selected: the selection is dropped without a report, as the program
    // caused it and not the user.
    m_list->bind(ARCHIVE);
    m_list->markSelected(3);
    m_list->markSelected(-1);
    m_list->bind("Archiv/sub/*.pb");

    QCOMPARE(clicked.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void FileListTest::markSelectedNeitherScrollsNorTakesFocus() {
    QVERIFY(QDir().mkdir("Many"));
    // Far more rows than fit, so selecting the last one would scroll if the list let it.
    for (int i = 0; i < 200; ++i)
        writeFile(QString("Many/%1.pb").arg(i), 1);
    m_list->bind("Many/*.pb");
    m_window->activateWindow();
    m_focusHolder->setFocus();
    // The application has a focus widget only while one of its windows is active, so the checks
    // below depend on this.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), m_focusHolder);

    m_list->markSelected(m_list->itemCount() - 1);

    QCOMPARE(m_list->selectedIndex(), m_list->itemCount() - 1);
    // The scroll bar still at 0 means that the selected last row stays out of view.
    QCOMPARE(m_list->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), m_focusHolder);
}

void FileListTest::backgroundBindAnswersAsBind() {
    const QStringList expected = names(*m_list);
    {
        // Gone while its rows are read: they must not arrive at a list that is no more.
        FileList gone;
        // The block ends soon after the window is shown, so this list may be destroyed with its
        // reading still under way.
        gone.bindInBackground(ARCHIVE);
        gone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gone));
    }
    FileList arriving;
    arriving.bindInBackground(ARCHIVE);
    arriving.show();
    // Asks the model and not itemCount(), so that the rows have to arrive by themselves through
    // the event loop.
    QTRY_COMPARE(arriving.model()->rowCount(), expected.size());
    FileList asked;
    asked.bindInBackground(ARCHIVE);
    // Asked at once, without an event loop in between: the answer must be complete and not the
    // rows read so far.
    QCOMPARE(names(asked), expected);
    QCOMPARE(asked.folderText(), std::string("Archiv/"));

    writeFile("Archiv/new.pb", 10);
    // A list bound in the background has to follow later changes on disk as well.
    QTRY_VERIFY(names(arriving).contains("new.pb"));
}

// Drives the model through every kind of change the list makes to it.
void FileListTest::modelPassesModelTester() {
    // The tester listens to the model's signals and fails the test when they and the model's
    // answers do not fit together. The steps below therefore need few checks of their own.
    QAbstractItemModelTester tester(m_list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_list->markSelected(rowOf(*m_list, "a.pb"));
    // The repeated 0 turns the order round; 1 and 3 then start ascending on other columns.
    for (const int column : {0, 0, 1, 3})
        QTest::mouseClick(m_list->header()->viewport(), Qt::LeftButton, {},
                          headerPoint(*m_list, column));
    writeFile("Archiv/new.pb", 10);
    QTRY_VERIFY(names(*m_list).contains("new.pb"));
    // From the archive to the drives, to a folder that holds only "..", and back, so the number of
    // rows both shrinks and grows.
    m_list->bind("");
    m_list->bind("Missing/*.pb");
    m_list->bind(ARCHIVE);
}

// Supplies main() with a QApplication. The moc output follows because the class with Q_OBJECT is
// declared in a .cpp.
QTEST_MAIN(FileListTest)

#include "FileListTest.moc"
