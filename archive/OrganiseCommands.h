#pragma once
// The commands that organise the archive from the file list: rename, new folder, moving by drag
// and drop, importing dropped files, deleting an empty folder. They act in the list's folder,
// never outside "Archiv/", tell every failure in a notice and let the open file follow its moves.
// They hold no state of their own, so one may be made for each command.

#include <string>
#include <vector>

namespace quelltruhe {

class ArchiveView;
class OpenFileCommands;

class OrganiseCommands {
  public:
    explicit OrganiseCommands(OpenFileCommands& files);

    // Asks for a new name of the selected file or folder and renames it (a file with its
    // ".backup"). A file's new name gets ".pb" unless it ends in ".pb" or ".pbi", as New does.
    void renameSelected();
    // Asks for a name and makes that folder in the list's folder.
    void newFolder();
    // Moves the list's entries `names` into the folder shown by the row `targetRow`: a folder
    // name, or ".." for the parent folder.
    void moveIntoRow(const std::vector<std::string>& names, const std::string& targetRow);
    // Files dropped from elsewhere: after the save offer, each is imported as Load does.
    void importDropped(const std::vector<std::string>& sources);
    // A selected folder is removed when empty; otherwise the open file is deleted as before.
    void deleteSelected();

  private:
    // The path of the selected folder or file row, or "" for none, the parent entry or the
    // drive overview.
    std::string selectedEntry();
    // "" when the user cancelled or the name is refused (with a notice).
    std::string askValidName(const char* title, const std::string& initial);
    // Moves one entry, refusing an existing target or a folder into itself; true when moved.
    bool moveOne(const std::string& from, const std::string& to, const char* fileFailure,
                 const char* folderFailure);
    void notify(const char* text, const std::string& path, const std::string& reason = {});

    OpenFileCommands& m_files;
    ArchiveView& m_view;
};

} // namespace quelltruhe
