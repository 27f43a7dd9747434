#include "ui/filelist/DriveOverview.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

namespace quelltruhe {

namespace {

FileEntry placeEntry(FileEntry::Kind kind, const QString& path, const QString& typeText) {
    FileEntry entry;
    entry.kind = kind;
    entry.shownName = path.endsWith(u'/') ? path : path + u'/';
    entry.name = QFile::encodeName(entry.shownName).toStdString();
    entry.typeText = typeText;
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
    const QMimeDatabase types;
    const QString driveType = types.mimeTypeForName(QStringLiteral("inode/mount-point")).comment();
    std::vector<FileEntry> rows{placeEntry(FileEntry::Kind::Drive, QStringLiteral("/"), driveType)};
    for (const QString& path : removableMounts())
        rows.push_back(placeEntry(FileEntry::Kind::Drive, path, driveType));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) {
        rows.push_back(
            placeEntry(FileEntry::Kind::Documents, documents,
                       types.mimeTypeForName(QStringLiteral("inode/directory")).comment()));
    }
    return rows;
}

} // namespace quelltruhe
