#include "archive/FileCopy.h"
#include "archive/Storage.h"
#include "highlight/ArchiveLocation.h"
#include "highlight/PathName.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace quelltruhe {
namespace {

// Thousands of files: flushing each would cost more than the copy; a link in an older backup
// must be replaced, never written through; the read-only copies of an earlier backup in the
// same minute are replaced like the others.
constexpr CopyOptions BACKUP_COPY{.flush = Flush::No,
                                  .targetLinks = FollowLinks::No,
                                  .readOnlyTarget = ReadOnlyTarget::Replace,
                                  .nameFailedFile = true};

enum class EntryKind { File, Folder, Link, Other };

// Never over an entry that appeared meanwhile; where the file system cannot promise that, as
// rename does, which replaces at most an empty folder.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return errno == EINVAL && ::rename(from.c_str(), to.c_str()) == 0;
}

StorageResult makeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0)
        return StorageResult::success();
    const int error = errno;
    // A link of that name is not a folder: filling it would write wherever it points.
    const std::string entry(withoutTrailingSlashes(folder));
    struct stat status {};
    if (error == EEXIST && ::lstat(entry.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return StorageResult::success();
    return StorageResult::fromErrno(error);
}

EntryKind kindOf(unsigned char type, const std::string& path) {
    if (type == DT_UNKNOWN) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return EntryKind::Other;
        type = S_ISREG(status.st_mode)   ? DT_REG
               : S_ISDIR(status.st_mode) ? DT_DIR
               : S_ISLNK(status.st_mode) ? DT_LNK
                                         : DT_UNKNOWN;
    }
    switch (type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        return EntryKind::Link;
    default:
        return EntryKind::Other;
    }
}

StorageResult copyEntry(EntryKind kind, const std::string& from, const std::string& to) {
    switch (kind) {
    case EntryKind::File:
        return copyFileContent(from, to, BACKUP_COPY);
    case EntryKind::Folder:
        return copyFolder(from + "/", to + "/");
    case EntryKind::Link:
        return copySymbolicLink(from, to);
    case EntryKind::Other:
        break;
    }
    return StorageResult::success();
}

// False with errno set when the folder cannot be opened for listing.
bool canList(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return false;
    ::closedir(listing);
    return true;
}

bool isSelfOrParent(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

StorageResult copyFolder(const std::string& source, const std::string& destination) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(source.c_str()), ::closedir);
    if (!listing)
        return about(source, StorageResult::fromErrno(errno));
    if (StorageResult made = makeFolder(destination); !made)
        return about(destination, made);

    StorageResult first;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry) {
            if (errno != 0 && first)
                first = about(source, StorageResult::fromErrno(errno));
            return first;
        }
        if (isSelfOrParent(entry->d_name))
            continue;
        const std::string from = source + entry->d_name;
        StorageResult copied =
            copyEntry(kindOf(entry->d_type, from), from, destination + entry->d_name);
        if (!copied && first)
            first = std::move(copied);
    }
}

std::string backupFolderName(const Moment& moment) {
    return "Backup (" + formatDate("%dd-%mm-%yyyy %hh-%ii", moment) + ")/";
}

std::string unfinishedBackupFolderName(const Moment& moment) {
    const std::string folder = backupFolderName(moment);
    return folder.substr(0, folder.size() - 1) + " unvollständig/";
}

StorageResult backupArchive(const Moment& moment) {
    const std::string destination = backupFolderName(moment);
    const std::string entry(withoutTrailingSlashes(destination));
    const std::string unfinished = unfinishedBackupFolderName(moment);
    const std::string unfinishedEntry(withoutTrailingSlashes(unfinished));
    // Filled under another name and given its own once every entry is in it, so that a backup
    // cut short by a failure or a kill never looks whole. An earlier backup of the same minute
    // takes that name while it is refreshed, as it then holds files of both.
    struct stat status {};
    if (::lstat(entry.c_str(), &status) == 0) {
        // A link of that name is not a folder, and filling it would write wherever it points.
        if (!S_ISDIR(status.st_mode))
            return about(destination, StorageResult::fromErrno(EEXIST));
        // Without an archive to copy, the earlier backup stays as it is.
        if (!canList(ARCHIVE_FOLDER))
            return about(ARCHIVE_FOLDER, StorageResult::fromErrno(errno));
        if (!renameWithoutReplacing(entry, unfinishedEntry))
            return about(unfinished, StorageResult::fromErrno(errno));
    }
    if (StorageResult copied = copyFolder(ARCHIVE_FOLDER, unfinished); !copied)
        return copied;
    if (!renameWithoutReplacing(unfinishedEntry, entry))
        return about(destination, StorageResult::fromErrno(errno));
    return StorageResult::success();
}

StorageResult backupArchive() {
    return backupArchive(currentMoment());
}

} // namespace quelltruhe
