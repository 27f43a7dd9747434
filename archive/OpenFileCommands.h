#pragma once
// The commands on the open file, run against any ArchiveView. All paths are relative to the
// working folder.

#include "archive/ArchiveView.h"
#include "archive/EditState.h"

#include <string>

namespace quelltruhe {

class Vocabulary;

class OpenFileCommands {
  public:
    OpenFileCommands(ArchiveView& view, const Vocabulary& vocabulary);

    const EditState& state() const { return m_state; }

    // Asks to save unsaved changes. False when the user wanted to save and the text was not
    // saved: the calling command must then stop.
    bool offerSave();
    // True when the editor text is on disk (or there was nothing to save).
    bool saveCurrentFile();
    void resetView();
    bool openArchiveFile(const std::string& path);
    void newFile();
    void importFile();
    void deleteCurrentFile();
    // A choice the user makes in the list (a click, a new selection, another folder) wins over
    // the delayed selection: both drop it.
    void onListClick();
    void onListChange();
    void onEditorChanged();
    void cutInEditor();
    void selectAllInEditor();
    // Once per event-loop iteration, before dispatch.
    void tickSelectCountdown();
    // Forgets a delayed selection still counting down.
    void dropDelayedSelection();
    void selectOpenFileInList(const std::string& name);

  private:
    // The save dialog with the ".pb" rule and the question for an existing name (whose
    // ".backup" copy is made on Yes); "" when the user cancels or answers No.
    std::string askNewFilePath();
    // Save with no file open: writes the text under a name the user picks and opens that file.
    bool saveUnderNewName(const std::string& text);
    // Tells the user when the text could not be written.
    bool writeOrNotify(const std::string& path, const std::string& text);
    void openAndSelect(const std::string& path);

    ArchiveView& m_view;
    const Vocabulary& m_vocabulary;
    EditState m_state;
};

} // namespace quelltruhe
