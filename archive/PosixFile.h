#pragma once
// Small helpers over the POSIX file calls that the storage operations share.

#include "archive/StorageResult.h"
#include "highlight/FileDescriptor.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace quelltruhe {

// No write permission bit at all: read-only for everyone, root included.
bool isReadOnly(mode_t mode);

// Opens the regular file at `path` (a link to one counts) for reading, with its status. A folder,
// pipe, socket or device is refused, and a pipe is not waited on for a writer.
StorageResult openRegularFile(const std::string& path, FileDescriptor& file, struct stat& status);

// The text of the symbolic link at `path`; false with errno set when it cannot be read.
bool readLink(const std::string& path, std::string& text);

// The folder part of `path` with its trailing "/", or "" for a bare name.
std::string folderOf(const std::string& path);

// A fresh hidden name in the folder of `path`, derived from its name, that does not end in
// ".pb" or ".pbi". Not created: the caller creates it exclusively and asks again on a clash.
std::string nameBeside(const std::string& path);

// Makes the folder's entries durable. Best effort: it runs after the content is in place.
void syncFolderOf(const std::string& path);

} // namespace quelltruhe
