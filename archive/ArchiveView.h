#pragma once
// Everything the open-file commands need from the window. Texts are bytes as stored in files;
// the realisation decides how they are shown. Rows of the file list count from 0.

#include <functional>
#include <string>
#include <vector>

namespace quelltruhe {

class Vocabulary;

class ArchiveView {
  public:
    virtual ~ArchiveView() = default;

    // The whole editor text, line breaks CR LF; taken by value, so that a large text can be
    // moved in rather than copied.
    virtual void setEditorText(std::string text) = 0;
    virtual std::string editorText() = 0;

    // The read-only one-line name field.
    virtual void setNameField(const std::string& text) = 0;
    virtual std::string nameField() = 0;

    // Loads a whole HTML document; "" shows an empty document.
    virtual void showHtml(const std::string& html) = 0;
    // Shows the source page (buildSourcePage) of the file at `path` as it is now, in the words
    // of `vocabulary`, which outlives the view. The view may build it in the background, showing
    // what it showed until the page is there; a later call or showHtml wins.
    virtual void showSourcePage(const std::string& path, const Vocabulary& vocabulary) = 0;

    // The list's folder text ending in "/" ("Archiv/", "Archiv/sub/"), or "" in the drive overview.
    virtual std::string listFolder() = 0;
    // Binds the list to "Archiv/*.pb;*.pbi" and re-reads it before returning; clears the
    // selection; reports no event.
    virtual void showArchiveInList() = 0;
    // The selected row, or -1.
    virtual int selectedIndex() = 0;
    // The row is a file (not a folder, drive or parent entry) and is selected.
    virtual bool isSelectedFile(int index) = 0;
    // First-column text of a row ("..", a folder or file name); "" at or beyond itemCount().
    virtual std::string itemName(int index) = 0;
    // Number of rows, the parent entry included.
    virtual int itemCount() = 0;
    // Selects a row without scrolling, moving the focus or reporting an event.
    virtual void markSelected(int index) = 0;

    virtual bool editorHasFocus() = 0;
    virtual void cutEditorSelection() = 0;
    virtual void selectAllEditorText() = 0;

    // Modal question with Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& text) = 0;
    // Modal notice with one OK button.
    virtual void showNotice(const std::string& text) = 0;
    // Modal file dialogs; the chosen full path, or "" when cancelled. `filter` is
    // "Label|pattern;pattern".
    virtual std::string pickSaveFile(const std::string& title, const std::string& folder,
                                     const std::string& filter) = 0;

    // Organising the archive.
    // Modal open dialog that takes several files; the chosen full paths, none when cancelled.
    virtual std::vector<std::string> pickOpenFiles(const std::string& title,
                                                   const std::string& filter) = 0;
    // Modal prompt for one name, `initial` filled in; "" when cancelled.
    virtual std::string askName(const std::string& title, const std::string& label,
                                const std::string& initial) = 0;
    // Keeping what the user has: the three-way and the cautious question, the editor's
    // encoding, the open file's watch.
    enum class Answer { Yes, No, Cancel };
    // Modal question with Yes, No and Cancel (Escape too), Yes the default.
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    // Modal question with Yes and No, No the default; true for Yes.
    virtual bool askYesNoDefaultNo(const std::string& text) = 0;
    // Whether editorText() can give the text in the encoding it was set in; a Windows-1252 (or
    // ASCII) text that gained characters outside Windows-1252 cannot.
    virtual bool editorTextFitsEncoding() = 0;
    // From now on editorText() gives UTF-8 with a byte-order mark.
    virtual void convertEditorToUtf8() = 0;
    // From now on a change of the file at `path` on disk posts an open-file change event,
    // replacing any earlier watch; "" watches nothing.
    virtual void watchOpenFile(const std::string& path) = 0;
    // Runs `work`, which touches no widget, while the window goes on answering; should it take
    // longer than a moment, a modal window saying `text` stands over the window until it is done.
    virtual void runMeanwhile(const std::string& text, const std::function<void()>& work) = 0;
};

} // namespace quelltruhe
