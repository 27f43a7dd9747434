#pragma once
// Writing a file so that a failure never harms what was there: the new content goes to a file
// of its own, which takes the target's name only once it is complete.

#include "archive/PosixFile.h"
#include "archive/StorageResult.h"

#include <string>
#include <sys/stat.h>

namespace quelltruhe {

enum class FollowLinks { No, Yes };
enum class Flush { No, Yes };

// What stands at a path that is about to be written.
struct WriteTarget {
    // Where the bytes go: the path itself, or with FollowLinks::Yes the file its links name.
    std::string path;
    bool exists = false;
    struct stat status {};
};

// Finds the target of a write and checks that it may be written: an existing target must be a
// regular file (or, with FollowLinks::No, a symbolic link, which is replaced itself) that is
// not read-only and that the system lets this process write.
StorageResult locateWritableTarget(const std::string& path, FollowLinks follow,
                                   WriteTarget& target);

// The new content of a target. When the target does not exist, the file is created under its
// own name; otherwise under a hidden name beside it, and commit() renames it over the target.
// Until commit() succeeds the target is untouched; whatever was created is removed if it does
// not.
class ReplacementFile {
  public:
    explicit ReplacementFile(const WriteTarget& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // Creates the file with the permission bits `mode`: exactly for a replacement, less the
    // umask for a new target. A replacement also keeps the target's owner where it may.
    StorageResult open(mode_t mode);
    int fd() const { return m_file.get(); }
    // With Flush::Yes the content, and then the folder entry, reach the disk before it returns.
    StorageResult commit(Flush flush);

  private:
    StorageResult createBeside(mode_t mode);

    const WriteTarget& m_target;
    std::string m_path; // the file this object created, "" before open()
    FileDescriptor m_file;
    bool m_committed = false;
};

} // namespace quelltruhe
