#pragma once

#include <QDateTime>
#include <QString>
#include <string>

namespace quelltruhe {

// One row of the file list as read from the file system.
struct FileEntry {
    enum class Kind { Parent, Folder, File, Drive, Documents };

    Kind kind = Kind::File;
    // Bytes as the file system gives them; for a drive or the documents folder its absolute
    // path ending in "/".
    std::string name;
    // The name as shown.
    QString shownName;
    // Bytes; files only.
    qint64 size = 0;
    // Invalid where there is none to show.
    QDateTime modified;
    QString typeText;
    // Icon theme name of a file's type; "" for rows whose icon follows from their kind.
    QString iconName;
};

} // namespace quelltruhe
