/*
 * Gives tests of the real window a scratch working folder, answers to modal widgets and input
 * aimed at rows and menu items. The tests turn the session's loop themselves through the iterate
 * functions, while ModalAnswers runs on a timer, because a modal widget holds its caller in an
 * event loop of its own and only events still get through. Answers are therefore queued before the
 * command that opens the widget.
 */
#include "WindowTesting.h"

#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace quelltruhe {

// The previous folder is saved before setCurrent replaces it. The setting holds for the whole
// process, so two of these objects must be destroyed in reverse order of creation.
WindowWorkingFolder::WindowWorkingFolder() : m_previous(QDir::currentPath()) {
    QDir(m_folder.path()).mkdir(QStringLiteral("Archiv"));
    QDir::setCurrent(m_folder.path());
}

// The body runs before the members are destroyed, so the process has left the temporary folder
// when QTemporaryDir deletes it.
WindowWorkingFolder::~WindowWorkingFolder() {
    QDir::setCurrent(m_previous);
}

QString WindowWorkingFolder::path(const QString& relative) const {
    return relative.isEmpty() ? m_folder.path() : m_folder.filePath(relative);
}

void WindowWorkingFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    // A helper outside a test function cannot stop its caller with QVERIFY, so a failed or short
    // write ends the process.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(file));
    }
}

QByteArray WindowWorkingFolder::read(const QString& relative) const {
    QFile in(path(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool WindowWorkingFolder::isFile(const QString& relative) const {
    return QFileInfo(path(relative)).isFile();
}

ModalAnswers::ModalAnswers() {
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    m_poll.start();
}

void ModalAnswers::add(Answer answer) {
    m_answers.push_back(std::move(answer));
}

void ModalAnswers::clickButton(QMessageBox::StandardButton button) {
    add([this, button](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        QVERIFY2(box, "a message box was expected");
        m_messages.append(box->text());
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

void ModalAnswers::choosePath(const QString& path) {
    add([path](QWidget& modal) {
        QVERIFY2(qobject_cast<QFileDialog*>(&modal), "a file dialog was expected");
        // This is the object name in Qt's own file dialog; a native one has no such child.
        auto* name = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

void ModalAnswers::cancel() {
    add([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
}

void ModalAnswers::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // One widget stays active over many polls and must use up only one answer. m_current is a
    // QPointer and turns null when the widget is deleted, so a new one at the same address still
    // counts as new.
    if (!modal || !modal->isVisible() || modal == m_current) {
        return;
    }
    m_current = modal;
    if (m_answers.empty()) {
        ++m_unexpected;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
        return;
    }
    // Answered from a timer of its own: an answer may open a further modal widget (a dialog's
    // warning), and this poll must be free to fire inside that one's event loop.
    QTimer::singleShot(0, modal,
                       [modal, answer = std::move(m_answers.front())] { answer(*modal); });
    m_answers.pop_front();
}

bool iterateUntil(Session& session, const std::function<bool()>& done,
                  std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    // A condition that already holds costs no iteration; the limit is checked only between
    // iterations.
    while (!done()) {
        if (clock.elapsed() > limit.count()) {
            return false;
        }
        session.iterate();
    }
    return true;
}

bool iterateUntilPageShown(Session& session, std::chrono::milliseconds limit) {
    return iterateUntil(
        session, [&session] { return !session.window().htmlView().isLoadingPage(); }, limit);
}

bool iterateUntilLeaving(Session& session, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= limit.count()) {
        if (session.iterate() == LoopStep::Leave) {
            return true;
        }
    }
    return false;
}

int rowNamed(const FileList& list, const std::string& name) {
    for (int row = 0; row < list.itemCount(); ++row) {
        if (list.itemName(row) == name) {
            return row;
        }
    }
    return -1;
}

namespace {

// Scrolls first because visualRect gives viewport coordinates: the centre of a row out of view
// would miss the viewport.
QPoint rowCentre(FileList& list, int row) {
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    return list.visualRect(index).center();
}

} // namespace

void clickRow(FileList& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

void doubleClickRow(FileList& list, int row) {
    const QPoint at = rowCentre(list, row);
    // A double click is a press and release followed by a second press that Qt reports as the
    // double click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// A failed check returns from this helper only; the calling test goes on, marked as failed. The
// text must equal the action's text in full, a mnemonic's ampersand included.
void chooseMenuItem(MainWindow& window, const QString& text) {
    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->findChild<QMenu*>();
    QVERIFY(file);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    for (QAction* action : file->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}

} // namespace quelltruhe
