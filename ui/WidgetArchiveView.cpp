/*
 * Carries the commands' requests to the parts of the main window: the editor, the name field, the
 * HTML view, the file list and the dialogs. Many methods pass straight through; the others change
 * between file-name bytes and shown characters, supply a source page piece by piece, or put steps
 * before an edit in order. The object keeps no copy of text or selection, so queries are answered
 * from the widgets as they are at that moment.
 */
#include "ui/WidgetArchiveView.h"

#include "highlight/SourcePage.h"
#include "ui/Editor.h"
#include "ui/FileDialogs.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/NamePrompt.h"
#include "ui/ProgramTexts.h"
#include "ui/TextCodec.h"
#include "ui/WaitWindow.h"
#include "ui/filelist/FileList.h"

#include <QFile>
#include <QLineEdit>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace quelltruhe {

WidgetArchiveView::WidgetArchiveView(MainWindow& window, EventQueue& queue)
    : m_window(window), m_watch(queue) {}

void WidgetArchiveView::setEditorText(std::string text) {
    // The window decides whether the text starts at its top or at the reader's place;
    // showSourcePage asks it the same, so that editor and page follow one rule.
    m_window.editor().setEditorText(std::move(text), m_window.openFilePlacement());
}

std::string WidgetArchiveView::editorText() {
    return m_window.editor().editorText();
}

void WidgetArchiveView::setNameField(const std::string& text) {
    m_window.nameField().setText(shownName(text));
}

std::string WidgetArchiveView::nameField() {
    // The field holds characters, so they are encoded here the way Qt encodes file names for the
    // file system.
    return QFile::encodeName(m_window.nameField().text()).toStdString();
}

void WidgetArchiveView::showHtml(const std::string& html) {
    m_window.htmlView().showPage(html);
}

void WidgetArchiveView::showSourcePage(const std::string& path, const Vocabulary& vocabulary) {
    // Holds its own copy of the path but only points to the vocabulary: the function is moved into
    // the HTML view and must not refer to this call's parameters.
    auto source = [path, words = &vocabulary](PageLoader::PageBuffer& page) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // On failure file_size returns the largest uintmax_t, which must not serve as a size; the
        // page is then written without an expected one.
        if (!error) {
            page.expect(expectedPageSize(std::size_t(size)));
        }
        // A file that cannot be read to its end shows the lines read, as the page builder gives
        // them; a refused piece means that a newer page is wanted.
        (void)writeSourcePage(
            path, *words, [&page](std::string_view piece) { return page.write(piece); }, error);
    };
    m_window.htmlView().showPageFrom(std::move(source), m_window.openFilePlacement());
}

std::string WidgetArchiveView::listFolder() {
    return m_window.fileList().folderText();
}

void WidgetArchiveView::showArchiveInList() {
    m_window.fileList().bind(ARCHIVE_PATTERN);
}

int WidgetArchiveView::selectedIndex() {
    return m_window.fileList().selectedIndex();
}

bool WidgetArchiveView::isSelectedFile(int index) {
    // Both bits and no others: a selected row that is not a file gives false, and so does a file
    // that is not selected.
    return m_window.fileList().rowState(index) == (FileList::FileRow | FileList::SelectedRow);
}

std::string WidgetArchiveView::itemName(int index) {
    return m_window.fileList().itemName(index);
}

int WidgetArchiveView::itemCount() {
    return m_window.fileList().itemCount();
}

void WidgetArchiveView::markSelected(int index) {
    m_window.fileList().markSelected(index);
}

bool WidgetArchiveView::editorHasFocus() {
    return m_window.editor().hasFocus();
}

void WidgetArchiveView::cutEditorSelection() {
    // Cutting works on the document, so the text has to be in it first.
    m_window.editor().ensureFilled();
    m_window.editor().cutQuietly();
}

void WidgetArchiveView::selectAllEditorText() {
    // The selection is made in the document, so that the Edit tab shows it.
    m_window.editor().ensureFilled();
    m_window.editor().selectAll();
}

bool WidgetArchiveView::askYesNo(const std::string& text) {
    // The namespace is needed here and in the dialog methods below: the bare name would find the
    // member itself, not the function that takes the window.
    return quelltruhe::askYesNo(&m_window, text);
}

void WidgetArchiveView::showNotice(const std::string& text) {
    quelltruhe::showNotice(&m_window, text);
}

std::string WidgetArchiveView::pickSaveFile(const std::string& title, const std::string& folder,
                                            const std::string& filter) {
    return quelltruhe::pickSaveFile(&m_window, title, folder, filter);
}

std::vector<std::string> WidgetArchiveView::pickOpenFiles(const std::string& title,
                                                          const std::string& filter) {
    return quelltruhe::pickOpenFiles(&m_window, title, filter);
}

std::string WidgetArchiveView::askName(const std::string& title, const std::string& label,
                                       const std::string& initial) {
    return quelltruhe::askName(&m_window, title, label, initial);
}

ArchiveView::Answer WidgetArchiveView::askYesNoCancel(const std::string& text) {
    switch (quelltruhe::askYesNoCancel(&m_window, text)) {
    case Reply::Yes:
        return Answer::Yes;
    case Reply::No:
        return Answer::No;
    case Reply::Cancel:
        // Shares the return below the switch, so a value outside the three cases would count as
        // Cancel too, neither a yes nor a no.
        break;
    }
    return Answer::Cancel;
}

bool WidgetArchiveView::askYesNoDefaultNo(const std::string& text) {
    return quelltruhe::askYesNoDefaultNo(&m_window, text);
}

bool WidgetArchiveView::editorTextFitsEncoding() {
    return m_window.editor().textFitsEncoding();
}

void WidgetArchiveView::convertEditorToUtf8() {
    m_window.editor().convertToUtf8();
}

void WidgetArchiveView::watchOpenFile(const std::string& path) {
    m_watch.watch(path);
}

void WidgetArchiveView::runMeanwhile(const std::string& text, const std::function<void()>& work) {
    quelltruhe::runMeanwhile(&m_window, text, work);
}

} // namespace quelltruhe
