/*
 * Lists the places a user can start from, without reading what they hold. Each row is a path
 * ending in "/", with size and time left at their defaults.
 */
#include "ui/filelist/DriveOverview.h"

#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

namespace quelltruhe {

namespace {

FileEntry placeEntry(FileEntry::Kind kind, const QString& path) {
    FileEntry entry;
    entry.kind = kind;
    // "/media/stick" becomes "/media/stick/", while "/" stays as it is. The file list takes this
    // name unchanged as its new folder text.
    entry.shownName = path.endsWith(u'/') ? path : path + u'/';
    entry.name = QFile::encodeName(entry.shownName).toStdString();
    return entry;
}

// Removable drives are mounted there by the desktop's automounter.
bool isRemovableMount(const QString& rootPath) {
    return rootPath.startsWith(QLatin1String("/media/")) ||
           rootPath.startsWith(QLatin1String("/run/media/"));
}

QStringList removableMounts() {
    QStringList paths;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (isRemovableMount(volume.rootPath()))
            paths.append(volume.rootPath());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

std::vector<FileEntry> readDriveOverview() {
    std::vector<FileEntry> rows{placeEntry(FileEntry::Kind::Drive, QStringLiteral("/"))};
    for (const QString& path : removableMounts())
        rows.push_back(placeEntry(FileEntry::Kind::Drive, path));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty path would come out of placeEntry() as "/", a second row for the root.
    if (!documents.isEmpty())
        rows.push_back(placeEntry(FileEntry::Kind::Documents, documents));
    return rows;
}

} // namespace quelltruhe
