#pragma once
// What the program last saw of a file on disk, so that another program's change can be told
// from the program's own writes.

#include <optional>
#include <string>
#include <sys/types.h>

namespace quelltruhe {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file `path` names (links followed); nothing when there is none.
std::optional<FileStamp> fileStampOf(const std::string& path);

} // namespace quelltruhe
