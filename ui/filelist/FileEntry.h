#pragma once

#include <QString>
#include <limits>
#include <string>

namespace quelltruhe {

// One row of the file list as read from the file system: only what one directory entry and its
// status give, so that a big folder costs no more than reading it. Type texts and icons are the
// model's business, looked up when a row is shown.
struct FileEntry {
    enum class Kind { Parent, Folder, File, Drive, Documents };
    static constexpr qint64 NoTime = std::numeric_limits<qint64>::min();

    Kind kind = Kind::File;
    // Bytes as the file system gives them; for a drive or the documents folder its absolute
    // path ending in "/".
    std::string name;
    // The name as shown.
    QString shownName;
    // Bytes; files only.
    qint64 size = 0;
    // Last write, milliseconds since the epoch; NoTime where there is none to show.
    qint64 modified = NoTime;
};

} // namespace quelltruhe
