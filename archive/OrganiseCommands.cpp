/*
 * Renames, moves, creates and removes entries in the folder the list shows. Commands build paths
 * by putting a row's name straight after listFolder(), so folder texts here end in "/" while entry
 * paths do not. Rename and drag both end in moveOne, which refuses clashes, moves the entry and
 * then lets the open file's path follow. Whatever touches the editor's text, such as the save
 * offer, imports and deleting a file, is handed to OpenFileCommands, which holds the edit state
 * and must outlive this object.
 */
#include "archive/OrganiseCommands.h"

#include "archive/ArchiveEntries.h"
#include "archive/CommandTexts.h"
#include "archive/OpenFileCommands.h"
#include "archive/OrganiseTexts.h"
#include "archive/Storage.h"
#include "highlight/ArchiveLocation.h"
#include "highlight/PathName.h"
#include "highlight/Text.h"

namespace quelltruhe {
namespace {

// "Archiv/a/b/" gives "Archiv/a/"; "Archiv/" gives "".
std::string parentOf(const std::string& folder) {
    // The closing slash goes first, or rfind would stop at it and give the folder itself back.
    const std::size_t slash = withoutTrailingSlashes(folder).rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// By name, and where it leads: a link to a folder elsewhere is a way out of the archive.
bool isWithinArchive(const std::string& folder) {
    // The "" that parentOf gives for the top folder fails the prefix test, so ".." is refused
    // there.
    return folder.starts_with(ARCHIVE_FOLDER) && leadsInto(folder, ARCHIVE_FOLDER);
}

// The added "/" keeps siblings apart: "Archiv/ab" is not inside "Archiv/a". `folder` must come
// without a closing slash.
bool isInside(const std::string& path, const std::string& folder) {
    return path.starts_with(folder + "/");
}

} // namespace

OrganiseCommands::OrganiseCommands(OpenFileCommands& files)
    : m_files(files), m_view(files.view()) {}

void OrganiseCommands::renameSelected() {
    const std::string from = selectedEntry();
    if (from.empty())
        return;
    const bool folder = folderExists(from);
    // The row's own name: "\" and quotes are ordinary characters of a name here.
    const std::string folderText = m_view.listFolder();
    // selectedEntry put the list's folder in front, so cutting off that length leaves the row's
    // name: "Archiv/a/x.pb" in "Archiv/a/" gives "x.pb".
    const std::string current = from.substr(folderText.size());
    const std::string name = askValidName(RENAME_DIALOG_TITLE, current);
    // A name left as it was stays, also one whose extension New would not take (".PB").
    if (name.empty() || name == current)
        return;
    const std::string to = folderText + (folder ? name : withSourceExtension(name));
    // Typing "x" for "x.pb" gets the extension back and ends at the old path; moveOne would report
    // that as a clash of the file with itself.
    if (to == from)
        return;
    moveOne(from, to, RENAME_FILE_FAILED_NOTICE, RENAME_FOLDER_FAILED_NOTICE);
}

void OrganiseCommands::newFolder() {
    const std::string folder = m_view.listFolder();
    if (folder.empty())
        return;
    const std::string name = askValidName(NEW_FOLDER_DIALOG_TITLE, "");
    if (name.empty())
        return;
    const std::string path = folder + name;
    // Asked before createFolder so that a taken name gets its own notice.
    if (entryExists(path)) {
        notify(ENTRY_EXISTS_NOTICE, path);
        return;
    }
    if (const StorageResult made = createFolder(path); !made)
        notify(CREATE_FOLDER_FAILED_NOTICE, path, made.reason);
}

void OrganiseCommands::moveIntoRow(const std::vector<std::string>& names,
                                   const std::string& targetRow) {
    const std::string folder = m_view.listFolder();
    if (folder.empty() || targetRow.empty())
        return;
    // In "Archiv/a/", row "b" gives "Archiv/a/b/" and ".." gives "Archiv/".
    const std::string destination = targetRow == ".." ? parentOf(folder) : folder + targetRow + "/";
    if (!isWithinArchive(destination)) {
        notify(MOVE_OUT_OF_ARCHIVE_NOTICE, folder);
        return;
    }
    // A refused or failed move has already shown its notice; the remaining names are still tried.
    for (const std::string& name : names) {
        if (name != "..")
            moveOne(folder + name, destination + name, MOVE_FILE_FAILED_NOTICE,
                    MOVE_FOLDER_FAILED_NOTICE);
    }
}

void OrganiseCommands::importDropped(const std::vector<std::string>& sources) {
    // importAll makes no save offer itself, and each file it opens replaces the editor's text, so
    // unsaved changes must be settled here.
    if (sources.empty() || !m_files.offerSave())
        return;
    m_files.importAll(sources);
}

void OrganiseCommands::deleteSelected() {
    const std::string path = selectedEntry();
    // Without a selected folder, deleteCurrentFile takes over with its own checks and question; an
    // empty folder goes without a question.
    if (path.empty() || !folderExists(path)) {
        m_files.deleteCurrentFile();
        return;
    }
    if (!folderIsEmpty(path)) {
        notify(FOLDER_NOT_EMPTY_NOTICE, path);
        return;
    }
    if (const StorageResult removed = removeEmptyFolder(path); !removed)
        notify(DELETE_FOLDER_FAILED_NOTICE, path, removed.reason);
}

std::string OrganiseCommands::selectedEntry() {
    const std::string folder = m_view.listFolder();
    const int index = m_view.selectedIndex();
    if (folder.empty() || index < 0)
        return {};
    const std::string name = m_view.itemName(index);
    return name.empty() || name == ".." ? std::string() : folder + name;
}

std::string OrganiseCommands::askValidName(const char* title, const std::string& initial) {
    const std::string name = m_view.askName(title, NAME_LABEL, initial);
    // A slash would make the joined path point into another folder. The "" of an empty answer
    // passes both tests, and callers take it as nothing to do.
    if (name.find('/') != std::string::npos) {
        notify(NAME_WITH_SLASH_NOTICE, name);
        return {};
    }
    if (name == "." || name == "..") {
        notify(INVALID_NAME_NOTICE, name);
        return {};
    }
    return name;
}

bool OrganiseCommands::moveOne(const std::string& from, const std::string& to,
                               const char* fileFailure, const char* folderFailure) {
    const bool folder = folderExists(from);
    if (folder && isInside(to, from)) {
        notify(MOVE_INTO_ITSELF_NOTICE, from);
        return false;
    }
    // Checked first to name the clash; the move itself never replaces anything either way.
    const bool carriesBackup = !folder && entryExists(backupCopyName(from));
    // Renaming "x.pb" to "y.pb" also tests the backup name of "y.pb", but a clash there counts
    // only when "x.pb" has a backup to bring along.
    for (const std::string& target : {to, backupCopyName(to)}) {
        if (entryExists(target) && (target == to || carriesBackup)) {
            notify(ENTRY_EXISTS_NOTICE, target);
            return false;
        }
    }
    if (const StorageResult moved = moveEntry(from, to); !moved) {
        notify(folder ? folderFailure : fileFailure, from, moved.reason);
        return false;
    }
    // Told only after a successful move, since followMove switches the open file's path and its
    // watch to the new place; it also covers an open file below a moved folder.
    m_files.followMove(from, to);
    return true;
}

void OrganiseCommands::notify(const char* text, const std::string& path,
                              const std::string& reason) {
    m_view.showNotice(failureNotice(text, path, reason));
}

} // namespace quelltruhe
