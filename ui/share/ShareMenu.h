#pragma once
// The "Share" menu: the open file, or the text selected in the view or the editor, copied to the
// clipboard as forum code or HTML, printed, or exported as a PDF. Its items are disabled while no
// file is open. They only read: the file, the selection and the open file's state; so they run
// where the menu reports them, a dialog's own loop included, like a command's dialogs.

#include <QObject>
#include <QString>
#include <string>

class QAction;
class QMenu;
class QPageLayout;

namespace quelltruhe {

class MainWindow;
class OpenFileCommands;
class Vocabulary;
enum class ShareFormat;
struct ShareExcerpt;

class ShareMenu : public QObject {
    Q_OBJECT
  public:
    // Adds the menu to the window's menu bar, after its other menus; lives no longer than the
    // window, the commands and the vocabulary.
    ShareMenu(MainWindow& window, const OpenFileCommands& commands, const Vocabulary& vocabulary);

    QMenu& menu() const { return *m_menu; }

    // Enables the items when a file is open; done whenever the menu opens.
    void refresh();

    // The menu's actions, for those who trigger them without the menu.
    void copy(ShareFormat format);
    void print();
    void exportPdf();

  private:
    // The selection of the visible tab's view or editor: false when there is none, else the whole
    // lines it lies in as UTF-8 in `bytes` and the selection in them.
    bool selection(std::string& bytes, ShareExcerpt& excerpt) const;
    // The open file's bytes; false after telling the user that it could not be read.
    bool readOpenFile(std::string& bytes) const;
    // What the visible tab shows: the editor's text while it holds unsaved changes and its tab
    // is shown, else the open file's bytes, as readOpenFile gives them.
    bool readShownText(std::string& bytes) const;
    QString openFileName() const;
    // Writes the open file's pages to the PDF file `target` (`path` as the user chose it), with
    // a progress window, and tells the user why when it could not be written.
    void writePdf(const QString& target, const std::string& path, const QPageLayout& layout,
                  const std::string& bytes);

    MainWindow& m_window;
    const OpenFileCommands& m_commands;
    const Vocabulary& m_vocabulary;
    QMenu* m_menu = nullptr;
};

} // namespace quelltruhe
