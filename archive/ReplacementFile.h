#pragma once
// Writing a file so that a failure never harms what was there: the new content goes to a file
// of its own, which takes the target's name only once it is complete.

#include "archive/PosixFile.h"
#include "archive/Storage.h"
#include "archive/StorageResult.h"

#include <string>
#include <sys/stat.h>

namespace quelltruhe {

enum class FollowLinks { No, Yes };
enum class Flush { No, Yes };
// Whether an existing read-only target is refused or replaced like any other. Only copies that
// are the program's own (".backup", the archive backup) replace one.
enum class ReadOnlyTarget { Refuse, Replace };

// What stands at a path that is about to be written.
struct WriteTarget {
    // Where the bytes go: the path itself, or with FollowLinks::Yes the file its links name.
    std::string path;
    bool exists = false;
    struct stat status {};
};

// Finds the target of a write and checks that it may be written: an existing target must be a
// regular file (or, with FollowLinks::No, a symbolic link, which is replaced itself) that is
// not read-only (unless `readOnly` says Replace) and that the system lets this process write.
StorageResult locateWritableTarget(const std::string& path, FollowLinks follow, WriteTarget& target,
                                   ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

// The new content of a target, written into an unnamed file in the target's folder (O_TMPFILE)
// that gets a name only in commit(): a new target's own, or for an existing target a hidden
// name that is at once renamed over it. Where the file system has no unnamed files, the content
// is written under a hidden name from the start. Until commit() succeeds the target is
// untouched; whatever was created goes again if it does not, and a process killed meanwhile
// leaves no named file behind (on file systems with unnamed files).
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
    // `beforeReplacing`, when given, is asked once the content is on disk, whatever `flush` says,
    // as for writeWholeText.
    StorageResult commit(Flush flush, const BeforeReplacing& beforeReplacing = {});

  private:
    StorageResult createUnnamed(mode_t mode);
    StorageResult createHidden(mode_t mode);
    StorageResult keepOwnerAndMode(mode_t mode);
    StorageResult nameUnnamed();

    const WriteTarget& m_target;
    bool m_unnamed = false;
    std::string m_path; // the named file this object created, "" while there is none
    FileDescriptor m_file;
    bool m_committed = false;
};

} // namespace quelltruhe
