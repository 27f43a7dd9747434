#include "archive/OpenFileCommands.h"

#include "archive/ArchiveEntries.h"
#include "archive/CommandTexts.h"
#include "archive/Storage.h"
#include "highlight/PathName.h"
#include "highlight/Text.h"

#include <utility>

namespace quelltruhe {
namespace {

std::string lines(const std::string& first, const std::string& second) {
    return first + "\r\n" + second;
}

std::string nameOf(const std::string& path) {
    return std::string(fileNameOfPath(path));
}

} // namespace

OpenFileCommands::OpenFileCommands(ArchiveView& view, const Vocabulary& vocabulary)
    : m_view(view), m_vocabulary(vocabulary) {}

bool OpenFileCommands::offerSave() {
    if (!m_state.modified)
        return true;
    switch (m_view.askYesNoCancel(SAVE_QUESTION)) {
    case ArchiveView::Answer::Yes:
        return saveCurrentFile();
    case ArchiveView::Answer::No:
        return true;
    case ArchiveView::Answer::Cancel:
        break;
    }
    return false;
}

bool OpenFileCommands::saveCurrentFile() {
    const bool noFileOpen = m_view.nameField().empty() || m_state.currentFile.empty();
    if (noFileOpen) {
        if (!m_view.editorText().empty())
            return saveUnderNewName();
        resetView();
        return true;
    }
    const std::string& path = m_state.currentFile;
    // Asked first, and again before the file is replaced when another program changed it while
    // a question was open (the backup copy's own question included).
    std::optional<FileStamp> accepted = m_state.diskStamp;
    if (!acceptOutsideChange(accepted))
        return false;
    // The editor cannot hold them, so saving would change the file where nobody typed.
    if (holdsZeroByte(path) &&
        !m_view.askYesNoDefaultNo(lines(ZERO_BYTES_NOTICE, SAVE_ANYWAY_QUESTION)))
        return false;
    if (!acceptEncoding())
        return false;
    const std::string text = m_view.editorText();
    // The ".backup" is made once the new text is whole on disk, so that a save that fails
    // leaves the one before.
    const auto beforeReplacing = [&] {
        return acceptOutsideChange(accepted) && backUpBeforeSaving(path) &&
               acceptOutsideChange(accepted);
    };
    if (!writeOrNotify(path, text, beforeReplacing))
        return false;
    recordDiskState(path);
    m_view.showSourcePage(path, m_vocabulary);
    m_state.modified = false;
    m_state.selectCountdown = 1;
    return true;
}

bool OpenFileCommands::saveUnderNewName() {
    if (!acceptEncoding())
        return false;
    const std::string text = m_view.editorText();
    const std::string path = askNewFilePath();
    if (path.empty() || !writeOrNotify(path, text, backUpWhenReplacing(path)))
        return false;
    openAndSelect(path);
    return true;
}

bool OpenFileCommands::replaceOrNotify(const Replacement& replace,
                                       const BeforeReplacing& beforeReplacing,
                                       std::string_view failedNotice, const std::string& named) {
    bool stopped = false;
    const StorageResult replaced = replace([&] {
        stopped = beforeReplacing && !beforeReplacing();
        return !stopped;
    });
    if (replaced)
        return true;
    if (!stopped)
        m_view.showNotice(failureNotice(failedNotice, named, replaced.reason));
    return false;
}

bool OpenFileCommands::writeOrNotify(const std::string& path, const std::string& text,
                                     const BeforeReplacing& beforeReplacing) {
    return replaceOrNotify(
        [&](const BeforeReplacing& before) { return writeWholeText(path, text, before); },
        beforeReplacing, SAVE_FAILED_NOTICE, path);
}

bool OpenFileCommands::backUpBeforeSaving(const std::string& path) {
    // A file that vanished meanwhile has nothing to keep; it is written again all the same.
    if (!fileExists(path))
        return true;
    const StorageResult copied = makeBackupCopy(path);
    return copied ||
           m_view.askYesNoDefaultNo(
               lines(failureNotice(BACKUP_COPY_FAILED_NOTICE, backupCopyName(path), copied.reason),
                     SAVE_ANYWAY_QUESTION));
}

BeforeReplacing OpenFileCommands::backUpWhenReplacing(const std::string& path) {
    if (!fileExists(path))
        return {};
    return [this, path] {
        const StorageResult copied = makeBackupCopy(path);
        if (!copied)
            m_view.showNotice(
                failureNotice(BACKUP_COPY_FAILED_NOTICE, backupCopyName(path), copied.reason));
        return bool(copied);
    };
}

bool OpenFileCommands::acceptEncoding() {
    if (m_view.editorTextFitsEncoding())
        return true;
    if (!m_view.askYesNo(ENCODING_QUESTION))
        return false;
    m_view.convertEditorToUtf8();
    return true;
}

bool OpenFileCommands::acceptOutsideChange(std::optional<FileStamp>& accepted) {
    const std::optional<FileStamp> change = outsideChangeSince(accepted);
    if (!change)
        return true;
    if (!m_view.askYesNoDefaultNo(lines(CHANGED_OUTSIDE_NOTICE, SAVE_ANYWAY_QUESTION)))
        return false;
    accepted = change;
    return true;
}

std::optional<FileStamp>
OpenFileCommands::outsideChangeSince(const std::optional<FileStamp>& seen) const {
    // A file that vanished is no change: Save writes it again.
    std::optional<FileStamp> now = fileStampOf(m_state.currentFile);
    if (now == seen)
        return std::nullopt;
    return now;
}

bool OpenFileCommands::changedOutside() const {
    return outsideChangeSince(m_state.diskStamp).has_value();
}

void OpenFileCommands::recordDiskState(const std::string& path) {
    m_state.diskStamp = fileStampOf(path);
    m_view.watchOpenFile(path);
}

void OpenFileCommands::resetView() {
    m_view.showArchiveInList();
    m_view.setEditorText("");
    m_view.setNameField("");
    m_view.showHtml("");
    m_state = EditState{};
    m_view.watchOpenFile("");
}

bool OpenFileCommands::openArchiveFile(const std::string& path) {
    if (!fileExists(path)) {
        resetView();
        return false;
    }
    // Watched, and its stamp taken, before it is read: a change while it is read, or before the
    // text is shown, then shows as a change, and the watch reports it.
    m_view.watchOpenFile(path);
    const std::optional<FileStamp> stamp = fileStampOf(path);
    // The page is made meanwhile the editor's text is read; a reset wins over it.
    m_view.showSourcePage(path, m_vocabulary);
    std::optional<std::string> text = readEditorText(path);
    if (!text) {
        resetView();
        m_view.showNotice(lines(READ_FAILED_NOTICE, path));
        return false;
    }
    m_view.setEditorText(std::move(*text));
    m_view.setNameField(nameOf(path));
    m_state.modified = false;
    m_state.currentFile = path;
    m_state.diskStamp = stamp;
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
    path = withSourceExtension(path);
    if (fileExists(path) && !m_view.askYesNo(FILE_EXISTS_QUESTION))
        return "";
    return path;
}

void OpenFileCommands::newFile() {
    if (!offerSave())
        return;
    const std::string path = askNewFilePath();
    if (path.empty() || !writeOrNotify(path, "", backUpWhenReplacing(path)))
        return;
    m_view.setEditorText("");
    m_view.setNameField(nameOf(path));
    m_view.showHtml("");
    m_state.modified = false;
    m_state.currentFile = path;
    m_state.selectCountdown = 1;
    recordDiskState(path);
}

void OpenFileCommands::importFile() {
    if (!offerSave())
        return;
    importAll(m_view.pickOpenFiles(LOAD_DIALOG_TITLE, SOURCE_FILE_FILTER));
}

void OpenFileCommands::importAll(const std::vector<std::string>& sources) {
    const bool several = sources.size() > 1;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        const bool more = index + 1 < sources.size();
        switch (importFrom(sources[index], several)) {
        case Imported::Done:
            break;
        case Imported::Failed:
            // A full disk would fail the rest one by one, each with its own notice; stopping is
            // the cautious answer.
            if (more && !m_view.askYesNoDefaultNo(LOAD_REST_QUESTION))
                return;
            break;
        case Imported::Stopped:
            return;
        }
    }
}

OpenFileCommands::Imported OpenFileCommands::importFrom(const std::string& source, bool several) {
    const std::string folder = m_view.listFolder();
    if (folder.empty())
        return Imported::Stopped;
    const std::string target = folder + nameOf(source);
    const BeforeReplacing keepReplaced = backUpWhenReplacing(target);
    if (keepReplaced) {
        // Among several files the question says which one it is about.
        const ArchiveView::Answer answer =
            !several ? (m_view.askYesNo(FILE_EXISTS_QUESTION) ? ArchiveView::Answer::Yes
                                                              : ArchiveView::Answer::No)
                     : m_view.askYesNoCancel(lines(FILE_EXISTS_QUESTION, target));
        if (answer == ArchiveView::Answer::Cancel)
            return Imported::Stopped;
        if (answer == ArchiveView::Answer::No) {
            openAndSelect(target);
            return Imported::Done;
        }
    }
    // A file loaded from the list's folder itself is already in place; its copy is made all the
    // same.
    if (isSameFile(source, target)) {
        if (keepReplaced && !keepReplaced())
            return Imported::Failed;
    } else if (!replaceOrNotify(
                   [&](const BeforeReplacing& before) { return copyFile(source, target, before); },
                   keepReplaced, LOAD_FAILED_NOTICE, source)) {
        return Imported::Failed;
    }
    openAndSelect(target);
    return Imported::Done;
}

void OpenFileCommands::deleteCurrentFile() {
    const int index = m_view.selectedIndex();
    const std::string path = m_state.currentFile;
    if (index < 0 || !m_view.isSelectedFile(index) || path.empty() ||
        !m_view.askYesNoDefaultNo(lines(DELETE_QUESTION, path)))
        return;
    // A file that is gone already was deleted all the same.
    if (const StorageResult deleted = deleteFile(path); !deleted && fileExists(path)) {
        m_view.showNotice(failureNotice(DELETE_FAILED_NOTICE, path, deleted.reason));
        return;
    }
    m_view.setEditorText("");
    m_view.setNameField("");
    m_view.showHtml("");
    m_state = EditState{};
    m_view.watchOpenFile("");
}

void OpenFileCommands::backUpArchive(const Moment& moment) {
    if (!offerSave())
        return;
    // Thousands of files take seconds from a cold disk, which the window would not answer for.
    StorageResult copied;
    m_view.runMeanwhile(BACKUP_IN_PROGRESS, [&] { copied = backupArchive(moment); });
    if (!copied)
        m_view.showNotice(lines(BACKUP_INCOMPLETE_NOTICE, copied.reason));
}

void OpenFileCommands::onListClick() {
    dropDelayedSelection();
    if (!offerSave()) {
        // The click has selected its row; the commands on the selection must act on the file the
        // editor still shows.
        const std::string name = nameOf(m_state.currentFile);
        if (!name.empty() && m_view.listFolder() + name == m_state.currentFile)
            selectOpenFileInList(name);
        return;
    }
    const std::string folder = m_view.listFolder();
    if (folder.empty()) {
        m_view.showArchiveInList();
        return;
    }
    const int index = m_view.selectedIndex();
    if (index >= 0 && m_view.isSelectedFile(index))
        openArchiveFile(folder + m_view.itemName(index));
}

bool OpenFileCommands::openSearchResult(const std::string& path) {
    return offerSave() && openArchiveFile(path);
}

void OpenFileCommands::onListChange() {
    dropDelayedSelection();
    if (m_view.listFolder().empty())
        m_view.showArchiveInList();
}

void OpenFileCommands::onEditorChanged() {
    m_state.modified = true;
}

void OpenFileCommands::onOpenFileChanged() {
    // With unsaved changes the user's text stays; Save asks before it writes.
    if (m_state.currentFile.empty() || m_state.modified || !changedOutside())
        return;
    openArchiveFile(m_state.currentFile);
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
    // A save or a new file changes the folder; the list re-reads it in a later event wait. Ten
    // iterations (up to half a second when idle) let that re-read happen first, so that a file
    // new to the folder has its row by then.
    if (m_state.selectCountdown == 10) {
        selectOpenFileInList(nameOf(m_state.currentFile));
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

void OpenFileCommands::followMove(const std::string& from, const std::string& to) {
    const std::string& open = m_state.currentFile;
    if (open != from && !open.starts_with(from + "/"))
        return;
    const std::string followed = to + open.substr(from.size());
    // The page's title is the file's name.
    if (nameOf(followed) != nameOf(open)) {
        m_view.setNameField(nameOf(followed));
        m_view.showSourcePage(followed, m_vocabulary);
    }
    m_state.currentFile = followed;
    // Else another program's later change of it would go unseen.
    m_view.watchOpenFile(followed);
    m_state.selectCountdown = 1;
}

} // namespace quelltruhe
