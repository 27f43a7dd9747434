#include "archive/OpenFileCommands.h"

#include "archive/CommandTexts.h"
#include "archive/Storage.h"
#include "highlight/SourcePage.h"
#include "highlight/Text.h"

namespace quelltruhe {

OpenFileCommands::OpenFileCommands(ArchiveView& view, const Vocabulary& vocabulary)
    : m_view(view), m_vocabulary(vocabulary) {}

bool OpenFileCommands::offerSave() {
    if (!m_state.modified || !m_view.askYesNo(SAVE_QUESTION))
        return true;
    return saveCurrentFile();
}

bool OpenFileCommands::saveCurrentFile() {
    const bool noFileOpen = m_view.nameField().empty() || m_state.currentFile.empty();
    const std::string text = m_view.editorText();
    if (noFileOpen) {
        if (!text.empty())
            return saveUnderNewName(text);
        resetView();
        return true;
    }
    // A file that vanished meanwhile has nothing to keep as ".backup"; it is written again all
    // the same, so the user's text is saved.
    makeBackupCopy(m_state.currentFile);
    if (!writeOrNotify(m_state.currentFile, text))
        return false;
    m_view.showHtml(buildSourcePage(m_state.currentFile, m_vocabulary));
    m_state.modified = false;
    m_state.selectCountdown = 1;
    return true;
}

bool OpenFileCommands::saveUnderNewName(const std::string& text) {
    const std::string path = askNewFilePath();
    if (path.empty() || !writeOrNotify(path, text))
        return false;
    openAndSelect(path);
    return true;
}

bool OpenFileCommands::writeOrNotify(const std::string& path, const std::string& text) {
    if (writeWholeText(path, text))
        return true;
    m_view.showNotice(std::string(SAVE_FAILED_NOTICE) + "\r\n" + path);
    return false;
}

void OpenFileCommands::resetView() {
    m_view.showArchiveInList();
    m_view.setEditorText("");
    m_view.setNameField("");
    m_view.showHtml("");
    m_state = EditState{};
}

bool OpenFileCommands::openArchiveFile(const std::string& path) {
    if (!fileExists(path)) {
        resetView();
        return false;
    }
    m_view.setEditorText(readEditorText(path));
    m_view.showHtml(buildSourcePage(path, m_vocabulary));
    m_view.setNameField(fileNamePart(path));
    m_state.modified = false;
    m_state.currentFile = path;
    return true;
}

void OpenFileCommands::openAndSelect(const std::string& path) {
    openArchiveFile(path);
    m_state.selectCountdown = 1;
}

std::string OpenFileCommands::askNewFilePath() {
    std::string path =
        m_view.pickSaveFile(SAVE_DIALOG_TITLE, m_view.listFolder(), SOURCE_FILE_FILTER);
    if (path.empty())
        return path;
    const std::string extension = extensionPart(path);
    if (!textEquals(extension, "pb") && !textEquals(extension, "pbi"))
        path += ".pb";
    if (fileExists(path)) {
        if (!m_view.askYesNo(FILE_EXISTS_QUESTION))
            return "";
        makeBackupCopy(path);
    }
    return path;
}

void OpenFileCommands::newFile() {
    if (!offerSave())
        return;
    const std::string path = askNewFilePath();
    if (path.empty())
        return;
    createEmptyFile(path);
    m_view.setEditorText("");
    m_view.setNameField(fileNamePart(path));
    m_view.showHtml("");
    m_state.modified = false;
    m_state.currentFile = path;
    m_state.selectCountdown = 1;
}

void OpenFileCommands::importFile() {
    if (!offerSave())
        return;
    const std::string source = m_view.pickOpenFile(LOAD_DIALOG_TITLE, SOURCE_FILE_FILTER);
    if (source.empty())
        return;
    const std::string folder = m_view.listFolder();
    if (folder.empty())
        return;
    const std::string target = folder + fileNamePart(source);
    if (!fileExists(target)) {
        copyFile(source, target);
    } else if (m_view.askYesNo(FILE_EXISTS_QUESTION)) {
        makeBackupCopy(target);
        copyFile(source, target);
    }
    openAndSelect(target);
}

void OpenFileCommands::deleteCurrentFile() {
    const int index = m_view.selectedIndex();
    if (index < 0 || !m_view.isSelectedFile(index) || !m_view.askYesNo(DELETE_QUESTION))
        return;
    m_view.setEditorText("");
    m_view.setNameField("");
    m_view.showHtml("");
    deleteFile(m_state.currentFile);
    m_state = EditState{};
}

void OpenFileCommands::onListClick() {
    dropDelayedSelection();
    if (!offerSave())
        return;
    const std::string folder = m_view.listFolder();
    if (folder.empty()) {
        m_view.showArchiveInList();
        return;
    }
    const int index = m_view.selectedIndex();
    if (index >= 0 && m_view.isSelectedFile(index))
        openArchiveFile(folder + m_view.itemName(index));
}

void OpenFileCommands::onListChange() {
    dropDelayedSelection();
    if (m_view.listFolder().empty())
        m_view.showArchiveInList();
}

void OpenFileCommands::onEditorChanged() {
    m_state.modified = true;
}

void OpenFileCommands::cutInEditor() {
    if (!m_view.editorHasFocus())
        return;
    m_view.cutEditorSelection();
    m_state.modified = true;
}

void OpenFileCommands::selectAllInEditor() {
    if (m_view.editorHasFocus())
        m_view.selectAllEditorText();
}

void OpenFileCommands::tickSelectCountdown() {
    if (m_state.selectCountdown == 10) {
        selectOpenFileInList(fileNamePart(m_state.currentFile));
        m_state.selectCountdown = 0;
    } else if (m_state.selectCountdown > 0) {
        ++m_state.selectCountdown;
    }
}

void OpenFileCommands::dropDelayedSelection() {
    m_state.selectCountdown = 0;
}

void OpenFileCommands::selectOpenFileInList(const std::string& name) {
    // The count itself is asked too; it names no row, so it gives "".
    const int count = m_view.itemCount();
    for (int index = 0; index <= count; ++index) {
        if (textEquals(m_view.itemName(index), name)) {
            m_view.markSelected(index);
            return;
        }
    }
}

} // namespace quelltruhe
