#pragma once
// The commands on the open file, run against any ArchiveView. All paths are relative to the
// working folder.

#include "archive/ArchiveView.h"
#include "archive/EditState.h"
#include "archive/FormatDate.h"
#include "archive/Storage.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelltruhe {

class Vocabulary;

class OpenFileCommands {
  public:
    OpenFileCommands(ArchiveView& view, const Vocabulary& vocabulary);

    const EditState& state() const { return m_state; }
    ArchiveView& view() { return m_view; }

    // Asks to save unsaved changes. False when the user cancelled, or wanted to save and the
    // text was not saved: the calling command must then stop.
    bool offerSave();
    // True when the editor text is on disk (or there was nothing to save).
    bool saveCurrentFile();
    void resetView();
    bool openArchiveFile(const std::string& path);
    void newFile();
    // Load: the save offer, then each file picked is imported.
    void importFile();
    // Imports each of `sources` in turn, as Load does, until the user stops.
    void importAll(const std::vector<std::string>& sources);
    // Deletes the open file (the selected row only enables the command) after a question that
    // names it; nothing without an open file. A failed delete keeps everything as it was.
    void deleteCurrentFile();
    // The Backup command: the archive into the backup folder of `moment`, after the offer to
    // save; the user is told when a part of it could not be copied.
    void backUpArchive(const Moment& moment);
    // A choice the user makes in the list (a click, a new selection, another folder) wins over
    // the delayed selection: both drop it.
    void onListClick();
    // What a list click on `path` does: the save offer, then the file is opened. True when it
    // was opened; false when the user kept the changes unsaved by stopping, or the file is gone.
    bool openSearchResult(const std::string& path);
    void onListChange();
    void onEditorChanged();
    // The open file changed on disk: without unsaved changes another program's version is
    // shown; the program's own writes change nothing.
    void onOpenFileChanged();
    void cutInEditor();
    void selectAllInEditor();
    // Once per event-loop iteration, before dispatch.
    void tickSelectCountdown();
    // Forgets a delayed selection still counting down.
    void dropDelayedSelection();
    void selectOpenFileInList(const std::string& name);
    // The entry `from` is now `to`: when it is the open file, or a folder holding it, the open
    // file follows (its path and name; the editor text and `modified` stay).
    void followMove(const std::string& from, const std::string& to);

  private:
    // The save dialog with the ".pb" rule and the question for an existing name; "" when the
    // user cancels or answers No.
    std::string askNewFilePath();
    // Save with no file open: writes the text under a name the user picks and opens that file.
    bool saveUnderNewName();
    // A write or copy that is handed what to ask before it replaces its target.
    using Replacement = std::function<StorageResult(const BeforeReplacing&)>;
    // Runs `replace`; tells the user `failedNotice`, with `named` and the reason, when it fails,
    // but not when `beforeReplacing` stopped it.
    bool replaceOrNotify(const Replacement& replace, const BeforeReplacing& beforeReplacing,
                         std::string_view failedNotice, const std::string& named);
    // Tells the user when the text could not be written; `beforeReplacing` as for writeWholeText.
    bool writeOrNotify(const std::string& path, const std::string& text,
                       const BeforeReplacing& beforeReplacing);
    // The ".backup" copy before a Save; when it fails the user decides whether to write anyway.
    bool backUpBeforeSaving(const std::string& path);
    // For New, Load and Save under a picked name: when `path` is an existing file, its ".backup"
    // copy, to be made once the new content is whole on disk, so that a write or copy that fails
    // keeps the older copy; a copy that fails is told and stops the replacement. Nothing for a
    // free name.
    BeforeReplacing backUpWhenReplacing(const std::string& path);
    // True when the text may be written: it fits its encoding, or the user accepts UTF-8.
    bool acceptEncoding();
    // True when the open file on disk is the version `accepted` stamps, is gone, or the user
    // wants to save over another program's version, which `accepted` then stamps.
    bool acceptOutsideChange(std::optional<FileStamp>& accepted);
    // The stamp of the open file when it is no longer the version `seen` stamps; nothing when it
    // is, or when the file is gone.
    std::optional<FileStamp> outsideChangeSince(const std::optional<FileStamp>& seen) const;
    bool changedOutside() const;
    // The file on disk now matches the editor text.
    void recordDiskState(const std::string& path);
    void openAndSelect(const std::string& path);
    enum class Imported { Done, Failed, Stopped };
    // Copies `source` into the list's folder (asking before it replaces a file there; among
    // `several`, naming it, with a Cancel that stops the Load) and opens the copy.
    Imported importFrom(const std::string& source, bool several);

    ArchiveView& m_view;
    const Vocabulary& m_vocabulary;
    EditState m_state;
};

} // namespace quelltruhe
