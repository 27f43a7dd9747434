/*
 * Checks and changes single directory entries through POSIX calls. The predicates answer false
 * when a lookup fails, while the changing functions turn errno into a StorageResult. Those sync
 * the parent folder only after the change has succeeded, and the outcome of that sync does not
 * reach their result. moveEntry combines the predicates with the non-replacing rename to keep a
 * file and its copy together.
 */
#include "archive/ArchiveEntries.h"

#include "archive/PosixFile.h"
#include "archive/Storage.h"
#include "highlight/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quelltruhe {
namespace {

// The system's rename that refuses an existing target instead of replacing it.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Uses lstat, unlike folderExists, so a link to a folder counts as a link here and moveEntry looks
// for its backup copy too.
bool isFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool entryExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

bool folderExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool leadsInto(const std::string& path, const std::string& folder) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const std::filesystem::path within = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    // Compares whole path components, not characters: "/w/Archiv/sub" runs through all of
    // "/w/Archiv", while "/w/Archiv2" differs at the last component and is outside.
    const auto [end, rest] =
        std::mismatch(within.begin(), within.end(), resolved.begin(), resolved.end());
    return end == within.end();
}

bool folderIsEmpty(const std::string& path) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder)
        return false;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            return false;
    }
    return true;
}

StorageResult moveEntry(const std::string& from, const std::string& to) {
    // Asked before the rename, because afterwards `from` no longer names anything that isFolder
    // could examine.
    const bool carriesBackup = !isFolder(from) && entryExists(backupCopyName(from));
    if (!renameWithoutReplacing(from, to))
        return StorageResult::fromErrno(errno);
    if (carriesBackup && !renameWithoutReplacing(backupCopyName(from), backupCopyName(to))) {
        // Saved first, since the rename back may overwrite errno and the reason reported is that
        // of the backup copy.
        const int error = errno;
        // `from` was free a moment ago; should another program have taken it since, the file
        // stays under its new name, which loses nothing either.
        if (!renameWithoutReplacing(to, from))
            return StorageResult::failure(to + ": " + StorageResult::fromErrno(error).reason);
        return StorageResult::failure(backupCopyName(from) + ": " +
                                      StorageResult::fromErrno(error).reason);
    }
    // A move between folders changes both listings, so each parent is synced.
    syncFolderOf(to);
    syncFolderOf(from);
    return StorageResult::success();
}

StorageResult createFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0)
        return StorageResult::fromErrno(errno);
    syncFolderOf(path);
    return StorageResult::success();
}

StorageResult removeEmptyFolder(const std::string& path) {
    if (::rmdir(path.c_str()) != 0)
        return StorageResult::fromErrno(errno);
    syncFolderOf(path);
    return StorageResult::success();
}

std::string withSourceExtension(std::string name) {
    const std::string extension = extensionPart(name);
    // Another extension is kept and extended: "notes.txt" becomes "notes.txt.pb".
    if (!textEquals(extension, "pb") && !textEquals(extension, "pbi"))
        name += ".pb";
    return name;
}

} // namespace quelltruhe
