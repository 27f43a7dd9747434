#include "ui/WidgetArchiveView.h"

#include "ui/Editor.h"
#include "ui/FileDialogs.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramTexts.h"
#include "ui/filelist/FileList.h"

#include <QFile>
#include <QLineEdit>

namespace quelltruhe {

WidgetArchiveView::WidgetArchiveView(MainWindow& window) : m_window(window) {}

void WidgetArchiveView::setEditorText(const std::string& text) {
    m_window.editor().setEditorText(text);
}

std::string WidgetArchiveView::editorText() {
    return m_window.editor().editorText();
}

void WidgetArchiveView::setNameField(const std::string& text) {
    // The name is a file name, so it is in the file system's encoding.
    m_window.nameField().setText(QFile::decodeName(QByteArray::fromStdString(text)));
}

std::string WidgetArchiveView::nameField() {
    return QFile::encodeName(m_window.nameField().text()).toStdString();
}

void WidgetArchiveView::showHtml(const std::string& html) {
    m_window.htmlView().showPage(html);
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
    m_window.editor().ensureFilled();
    m_window.editor().cutQuietly();
}

void WidgetArchiveView::selectAllEditorText() {
    // The selection is made in the document, so that the Edit tab shows it.
    m_window.editor().ensureFilled();
    m_window.editor().selectAll();
}

bool WidgetArchiveView::askYesNo(const std::string& text) {
    return quelltruhe::askYesNo(&m_window, text);
}

void WidgetArchiveView::showNotice(const std::string& text) {
    quelltruhe::showNotice(&m_window, text);
}

std::string WidgetArchiveView::pickSaveFile(const std::string& title, const std::string& folder,
                                            const std::string& filter) {
    return quelltruhe::pickSaveFile(&m_window, title, folder, filter);
}

std::string WidgetArchiveView::pickOpenFile(const std::string& title, const std::string& filter) {
    return quelltruhe::pickOpenFile(&m_window, title, filter);
}

} // namespace quelltruhe
