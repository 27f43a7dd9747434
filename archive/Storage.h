#pragma once
// The files of the archive. Paths are relative to the working folder or absolute and use "/".
// Every operation opens, uses and closes its files before it returns.
//
// Permission: a file without any write permission bit is read-only and is never written,
// replaced or deleted, also when the program runs as root; otherwise the system's own access
// rules apply.

#include "archive/FormatDate.h"
#include "archive/StorageResult.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quelltruhe {

// True when `path` names an existing regular file (a symbolic link to one counts); false for
// "", a missing entry, a folder, or a pipe, socket or device. The file is not opened.
bool fileExists(const std::string& path);

// The file as the editor shows it: every line (as the line reader splits them) followed by
// CR LF, with the last CR LF dropped; an empty file gives "". Nothing when the file cannot be
// read to its end: a part of it is never taken for the whole.
std::optional<std::string> readEditorText(const std::string& path);

// Whether the file holds a zero byte, which the editor's text turns into a line break (a UTF-16
// file is full of them); false when it cannot be read or is no regular file (a pipe or a device
// is neither waited on nor read).
bool holdsZeroByte(const std::string& path);

// Asked once the new content is whole on disk, just before it replaces the old: false stops the
// write, which then leaves the target as it was and gives a failure without a reason. What has
// to happen only once the write cannot fail any more (keeping the old content elsewhere) goes
// here, so that it does not happen for a write that fails.
using BeforeReplacing = std::function<bool()>;

// Puts exactly `text` into the file, creating it when missing. The bytes go to a new file in
// the same folder, which is flushed to disk and then renamed over the target, so a failure
// leaves the previous content whole; a replaced file keeps its permission bits (and its owner
// where the system allows). A symbolic link stays a link: the file it names is written.
// `beforeReplacing`, when given, is asked in between.
StorageResult writeWholeText(const std::string& path, const std::string& text,
                             const BeforeReplacing& beforeReplacing = {});

// Takes the next piece of a file's content; false when it could not be written.
using PieceWriter = std::function<bool(std::string_view piece)>;
// Hands a file's whole content to `write`, piece by piece; false when it stopped before the end.
using ContentSource = std::function<bool(const PieceWriter& write)>;

// writeWholeText for content that is made while it is written, so that a file of any size takes
// little memory. When `source` stops before the end, the target stays as it was; the result then
// holds the write's reason, or no reason when the source stopped for a failure of its own.
StorageResult writeWholeContent(const std::string& path, const ContentSource& source);

// writeWholeText(path, ""): creates the file or empties it.
StorageResult createEmptyFile(const std::string& path);

// Copies the whole of `source` over `target`, creating or replacing it, flushed to disk; the
// copy carries the source's permission bits (less the umask when the target is new). A read-only
// target is not replaced; a target that is the source itself (under any name) fails and leaves the
// file whole; no folder is created. As with writeWholeText, a failure leaves the target as it was
// and a link target is followed. `beforeReplacing` as for writeWholeText.
StorageResult copyFile(const std::string& source, const std::string& target,
                       const BeforeReplacing& beforeReplacing = {});

// The ".backup" copy of `path`: as copyFile, but the copy replaces an older ".backup" whatever
// its permission bits, and a symbolic link of that name is itself replaced, never written
// through.
StorageResult makeBackupCopy(const std::string& path);

// The name makeBackupCopy writes: path + ".backup".
std::string backupCopyName(const std::string& path);

// Both paths name the same existing file (through links or hard links too).
bool isSameFile(const std::string& a, const std::string& b);

// Removes the file (or the symbolic link itself). A read-only file stays; a folder is not
// removed.
StorageResult deleteFile(const std::string& path);

// Copies the folder `source` into `destination` (both ending in "/"), sub-folders included:
// hidden entries too, in the order the folder lists them. Only the last component of
// `destination` is created, when missing; an existing one is filled in, replacing same-named
// files and leaving others. A symbolic link is copied as a link and never followed; pipes,
// sockets and devices are left out. A missing or unreadable `source` creates nothing. A failing
// entry does not stop the others; the result names the first one.
StorageResult copyFolder(const std::string& source, const std::string& destination);

// "Backup (dd-mm-yyyy hh-ii)/" for `moment`.
std::string backupFolderName(const Moment& moment);

// Where a backup is made until every entry is in it: "Backup (dd-mm-yyyy hh-ii) unvollständig/".
std::string unfinishedBackupFolderName(const Moment& moment);

// copyFolder("Archiv/", backupFolderName(moment)); two backups within one minute share a folder,
// which the second refreshes. The folder is filled under its unfinished name (an earlier one of
// the minute takes it for the time) and renamed once the copy is whole; a copy that fails keeps
// the unfinished name.
StorageResult backupArchive(const Moment& moment);
// The same at the current local time.
StorageResult backupArchive();

} // namespace quelltruhe
