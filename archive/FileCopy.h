#pragma once
// Copying one file or one symbolic link, for copyFile and the archive backup.

#include "archive/ReplacementFile.h"
#include "archive/Storage.h"
#include "archive/StorageResult.h"

#include <string>

namespace quelltruhe {

struct CopyOptions {
    // Flushed to disk before returning: for single copies the user relies on; a backup of
    // thousands of files leaves it to the system.
    Flush flush = Flush::Yes;
    // Whether a symbolic link at the target is written through or replaced itself.
    FollowLinks targetLinks = FollowLinks::Yes;
    ReadOnlyTarget readOnlyTarget = ReadOnlyTarget::Refuse;
    // The reason begins with the path of the file that failed, the source or the target, for
    // an operation on many files.
    bool nameFailedFile = false;
};

// Copies the regular file `source` over `target` as ReplacementFile writes it: the target is
// left as it was on failure. Fails for a read-only target (as `options` say) and for a target
// that is the source. A source that another program writes while it is copied is copied again
// (a few times, then it fails), and one that another program holds open for writing is waited
// for (about 0.6 s, then it fails), so that the copy is one whole version of it. `beforeReplacing`,
// when given, is asked once the copy is on disk, as for writeWholeText.
StorageResult copyFileContent(const std::string& source, const std::string& target,
                              const CopyOptions& options,
                              const BeforeReplacing& beforeReplacing = {});

// Makes `target` a symbolic link with the same text as the link `source`, replacing a link or
// file of that name (not a folder). The link is never followed. The reason names the file that
// failed.
StorageResult copySymbolicLink(const std::string& source, const std::string& target);

} // namespace quelltruhe
