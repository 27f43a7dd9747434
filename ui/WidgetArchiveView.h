/*
 * Lets the commands work against the abstract ArchiveView while text, selection and dialogs stay
 * with the Qt widgets. Calls come in through the base class and go on to the window's parts; what
 * the class holds itself is the watch on the open file, which watchOpenFile points at a path.
 */
#pragma once
// The open-file commands' view, realised on the main window's widgets.

#include "archive/ArchiveView.h"
#include "ui/OpenFileWatch.h"

namespace quelltruhe {

class EventQueue;
class MainWindow;

class WidgetArchiveView : public ArchiveView {
  public:
    // The open file's watch posts to `queue`.
    WidgetArchiveView(MainWindow& window, EventQueue& queue);

    void setEditorText(std::string text) override;
    std::string editorText() override;
    void setNameField(const std::string& text) override;
    std::string nameField() override;
    void showHtml(const std::string& html) override;
    // `vocabulary` is kept by address for writing the page, so it must stay alive as long as the
    // page can still be written; `path` is copied.
    void showSourcePage(const std::string& path, const Vocabulary& vocabulary) override;
    std::string listFolder() override;
    void showArchiveInList() override;
    int selectedIndex() override;
    bool isSelectedFile(int index) override;
    std::string itemName(int index) override;
    int itemCount() override;
    void markSelected(int index) override;
    bool editorHasFocus() override;
    void cutEditorSelection() override;
    void selectAllEditorText() override;
    bool askYesNo(const std::string& text) override;
    void showNotice(const std::string& text) override;
    std::string pickSaveFile(const std::string& title, const std::string& folder,
                             const std::string& filter) override;
    std::vector<std::string> pickOpenFiles(const std::string& title,
                                           const std::string& filter) override;
    std::string askName(const std::string& title, const std::string& label,
                        const std::string& initial) override;
    Answer askYesNoCancel(const std::string& text) override;
    bool askYesNoDefaultNo(const std::string& text) override;
    bool editorTextFitsEncoding() override;
    void convertEditorToUtf8() override;
    void watchOpenFile(const std::string& path) override;
    void runMeanwhile(const std::string& text, const std::function<void()>& work) override;

  private:
    // Not owned: the window must outlive the view, as in Session, where it is declared earlier and
    // therefore destroyed later.
    MainWindow& m_window;
    OpenFileWatch m_watch;
};

} // namespace quelltruhe
