#pragma once
// Helpers for tests that drive the real window: a fresh working folder, scripted answers to the
// message boxes and file dialogs a command opens, loop iterations until something happened, and
// real mouse clicks on list rows and menu items.

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <string>

namespace quelltruhe {

class FileList;
class MainWindow;
class Session;

// A fresh folder with an empty "Archiv/", the process's working folder while the object lives.
class WindowWorkingFolder {
  public:
    WindowWorkingFolder();
    ~WindowWorkingFolder();

    QString path(const QString& relative = {}) const;
    // Writes the file, creating its folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool isFile(const QString& relative) const;

  private:
    QTemporaryDir m_folder;
    QString m_previous;
};

// Answers modal widgets in the order they open, each from inside its own event loop. A modal
// widget without an answer left is cancelled and counted, so a test never hangs on one.
class ModalAnswers {
  public:
    using Answer = std::function<void(QWidget& modal)>;

    ModalAnswers();

    void add(Answer answer);
    // Clicks a button of a message box and keeps its text.
    void clickButton(QMessageBox::StandardButton button);
    // Types a path into a file dialog's name field and presses Enter.
    void choosePath(const QString& path);
    void cancel();

    int pending() const { return int(m_answers.size()); }
    int unexpected() const { return m_unexpected; }
    // The texts of the message boxes answered so far.
    const QStringList& messages() const { return m_messages; }

  private:
    void poll();

    QTimer m_poll;
    std::deque<Answer> m_answers;
    QPointer<QWidget> m_current;
    QStringList m_messages;
    int m_unexpected = 0;
};

// Runs loop iterations until `done` holds; false when `limit` passed first.
bool iterateUntil(Session& session, const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5));

// Runs loop iterations until the page view shows the page last asked for, which is built on
// another thread; false when `limit` passed first.
bool iterateUntilPageShown(Session& session,
                           std::chrono::milliseconds limit = std::chrono::seconds(5));

// Runs loop iterations until one lets the program leave; false when `limit` passed first.
bool iterateUntilLeaving(Session& session, std::chrono::milliseconds limit);

// The row showing `name`, or -1.
int rowNamed(const FileList& list, const std::string& name);
void clickRow(FileList& list, int row);
void doubleClickRow(FileList& list, int row);

// Opens the "File" menu with the mouse and clicks the item `text`.
void chooseMenuItem(MainWindow& window, const QString& text);

} // namespace quelltruhe
