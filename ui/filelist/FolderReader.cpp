#include "ui/filelist/FolderReader.h"

#include "ui/filelist/WildcardMatch.h"

#include <QFile>
#include <QMimeDatabase>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace quelltruhe {

namespace {

FileEntry parentEntry() {
    FileEntry entry;
    entry.kind = FileEntry::Kind::Parent;
    entry.name = "..";
    entry.shownName = QStringLiteral("..");
    return entry;
}

QDateTime modificationTime(const struct stat& status) {
    return QDateTime::fromMSecsSinceEpoch(qint64{status.st_mtim.tv_sec} * 1000 +
                                          status.st_mtim.tv_nsec / 1000000);
}

FileEntry folderEntry(const std::string& name, const struct stat& status,
                      const QString& folderType) {
    FileEntry entry;
    entry.kind = FileEntry::Kind::Folder;
    entry.name = name;
    entry.shownName = QFile::decodeName(QByteArray::fromStdString(name));
    entry.modified = modificationTime(status);
    entry.typeText = folderType;
    return entry;
}

// A file seen in the folder, before the patterns decide whether it becomes a row.
struct FileCandidate {
    std::string name;
    QString shownName;
    struct stat status;
};

// The type comes from the name alone: reading every file's content would make a big folder slow.
FileEntry fileEntry(const FileCandidate& file, const QMimeDatabase& types) {
    FileEntry entry;
    entry.kind = FileEntry::Kind::File;
    entry.name = file.name;
    entry.shownName = file.shownName;
    entry.size = file.status.st_size;
    entry.modified = modificationTime(file.status);
    const QMimeType type = types.mimeTypeForFile(entry.shownName, QMimeDatabase::MatchExtension);
    entry.typeText = type.comment();
    entry.iconName = type.iconName();
    return entry;
}

// A link counts as what it points to; a dangling one as a file.
bool statusOf(int folder, const char* name, struct stat& status) {
    return fstatat(folder, name, &status, 0) == 0 ||
           fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool isDotEntry(const std::string& name) {
    return name == "." || name == "..";
}

void appendMatching(std::vector<FileEntry>& rows, const std::vector<FileCandidate>& files,
                    const std::vector<std::string>& patterns) {
    const QMimeDatabase types;
    for (const std::string& pattern : patterns) {
        const QString wildcard = QFile::decodeName(QByteArray::fromStdString(pattern));
        for (const FileCandidate& file : files) {
            if (wildcardMatch(wildcard, file.shownName))
                rows.push_back(fileEntry(file, types));
        }
    }
}

} // namespace

std::vector<FileEntry> readFolder(const std::string& folder,
                                  const std::vector<std::string>& patterns) {
    std::vector<FileEntry> rows{parentEntry()};
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return rows;
    const QString folderType =
        QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
    std::vector<FileCandidate> files;
    while (const dirent* item = readdir(dir)) {
        const std::string name = item->d_name;
        struct stat status {};
        if (isDotEntry(name) || !statusOf(dirfd(dir), item->d_name, status))
            continue;
        if (S_ISDIR(status.st_mode))
            rows.push_back(folderEntry(name, status, folderType));
        else
            files.push_back({name, QFile::decodeName(QByteArray::fromStdString(name)), status});
    }
    closedir(dir);
    appendMatching(rows, files, patterns);
    return rows;
}

} // namespace quelltruhe
