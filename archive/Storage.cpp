#include "archive/Storage.h"

#include "archive/FileCopy.h"
#include "archive/PosixFile.h"
#include "archive/ReplacementFile.h"
#include "highlight/LineReader.h"
#include "highlight/Text.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quelltruhe {

bool fileExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> readEditorText(const std::string& path) {
    std::string text;
    if (!forEachLine(path, [&text](std::string_view line) { text.append(line).append("\r\n"); }))
        return std::nullopt;
    return leftText(text, textLength(text) - 2);
}

StorageResult writeWholeText(const std::string& path, const std::string& text) {
    return writeWholeContent(path, [&text](const PieceWriter& write) { return write(text); });
}

StorageResult writeWholeContent(const std::string& path, const ContentSource& source) {
    WriteTarget target;
    if (StorageResult located = locateWritableTarget(path, FollowLinks::Yes, target); !located)
        return located;
    ReplacementFile file(target);
    if (StorageResult opened = file.open(target.exists ? target.status.st_mode : 0666); !opened)
        return opened;
    int writeError = 0;
    const PieceWriter write = [&file, &writeError](std::string_view piece) {
        if (writeAll(file.fd(), piece))
            return true;
        writeError = errno;
        return false;
    };
    if (!source(write))
        return writeError != 0 ? StorageResult::fromErrno(writeError) : StorageResult::failure("");
    return file.commit(Flush::Yes);
}

StorageResult createEmptyFile(const std::string& path) {
    return writeWholeText(path, "");
}

StorageResult copyFile(const std::string& source, const std::string& target) {
    return copyFileContent(source, target, CopyOptions{});
}

StorageResult makeBackupCopy(const std::string& path) {
    return copyFileContent(
        path, backupCopyName(path),
        CopyOptions{.targetLinks = FollowLinks::No, .readOnlyTarget = ReadOnlyTarget::Replace});
}

std::string backupCopyName(const std::string& path) {
    return path + ".backup";
}

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

StorageResult deleteFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return StorageResult::fromErrno(errno);
    if (S_ISDIR(status.st_mode))
        return StorageResult::fromErrno(EISDIR);
    // A link's own mode bits mean nothing; removing it leaves the file it names alone.
    if (!S_ISLNK(status.st_mode) && isReadOnly(status.st_mode))
        return StorageResult::fromErrno(EACCES);
    if (::unlink(path.c_str()) != 0)
        return StorageResult::fromErrno(errno);
    return StorageResult::success();
}

} // namespace quelltruhe
