/*
 * Reads one directory into rows for the file list. readFolder() gets the status of each entry,
 * puts sub-folders straight behind the parent entry and collects the rest in a vector of their
 * own, as often as patterns match. Each group is sorted by itself before the files are appended.
 */
#include "ui/filelist/FolderReader.h"

#include "ui/TextCodec.h"
#include "ui/filelist/NameOrder.h"
#include "ui/filelist/WildcardMatch.h"

#include <QFile>
#include <algorithm>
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

qint64 modificationTime(const struct stat& status) {
    return qint64{status.st_mtim.tv_sec} * 1000 + status.st_mtim.tv_nsec / 1000000;
}

FileEntry entryOf(FileEntry::Kind kind, std::string name, const struct stat& status) {
    FileEntry entry;
    entry.kind = kind;
    // Must come before the next line, which moves `name` away.
    entry.shownName = shownName(name);
    entry.name = std::move(name);
    entry.size = kind == FileEntry::Kind::File ? qint64{status.st_size} : 0;
    entry.modified = modificationTime(status);
    return entry;
}

// A link counts as what it points to; a dangling one as a file.
bool statusOf(int folder, const char* name, struct stat& status) {
    return fstatat(folder, name, &status, 0) == 0 ||
           fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool isDotEntry(const char* name) {
    // The tests stop at the first mismatch, so nothing past the terminating zero is read;
    // ".hidden" and "..a" are not dot entries.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

int matchCount(const QString& name, const std::vector<QString>& wildcards) {
    return static_cast<int>(std::ranges::count_if(
        wildcards, [&name](const QString& wildcard) { return wildcardMatch(wildcard, name); }));
}

// Ties broken by the exact name, so that the order does not depend on the file system's.
bool namesInOrder(const QString& left, const QString& right) {
    const int order = compareNames(left, right);
    return order != 0 ? order < 0 : left < right;
}

void sortByName(std::vector<FileEntry>::iterator begin, std::vector<FileEntry>::iterator end) {
    std::sort(begin, end, [](const FileEntry& left, const FileEntry& right) {
        return namesInOrder(left.shownName, right.shownName);
    });
}

} // namespace

std::vector<FileEntry> readFolder(const std::string& folder,
                                  const std::vector<std::string>& patterns) {
    std::vector<FileEntry> rows{parentEntry()};
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return rows;
    std::vector<QString> wildcards;
    for (const std::string& pattern : patterns)
        wildcards.push_back(QFile::decodeName(QByteArray::fromStdString(pattern)));
    std::vector<FileEntry> files;
    while (const dirent* item = readdir(dir)) {
        struct stat status {};
        // An entry deleted since readdir() returned it has no status any more and is left out.
        if (isDotEntry(item->d_name) || !statusOf(dirfd(dir), item->d_name, status))
            continue;
        if (S_ISDIR(status.st_mode)) {
            rows.push_back(entryOf(FileEntry::Kind::Folder, item->d_name, status));
            continue;
        }
        FileEntry file = entryOf(FileEntry::Kind::File, item->d_name, status);
        // With the patterns "*.pb" and "m*", "main.pb" is added twice; without patterns no file is
        // listed, though the folders still are.
        for (int copies = matchCount(file.shownName, wildcards); copies > 0; --copies)
            files.push_back(file);
    }
    closedir(dir);
    // Starting at the second row keeps ".." out of the sort and so on top.
    sortByName(rows.begin() + 1, rows.end());
    sortByName(files.begin(), files.end());
    rows.insert(rows.end(), std::make_move_iterator(files.begin()),
                std::make_move_iterator(files.end()));
    return rows;
}

} // namespace quelltruhe
