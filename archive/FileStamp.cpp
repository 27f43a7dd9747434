/*
 * Reduces stat's answer to identity, size and modification time, so a replacement of equal size
 * and time can still differ by inode.
 */
#include "archive/FileStamp.h"

#include <sys/stat.h>

namespace quelltruhe {

std::optional<FileStamp> fileStampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                     status.st_mtim.tv_nsec};
}

} // namespace quelltruhe
