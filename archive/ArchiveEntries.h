#pragma once
// Organising the archive: moving and renaming its files and folders, making and removing folders.
// Paths are relative to the working folder or absolute and use "/"; a folder is named without a
// trailing "/". None of these operations ever replaces an existing entry, so a failure loses
// nothing.

#include "archive/StorageResult.h"

#include <string>

namespace quelltruhe {

// `name` as the archive keeps a source: ".pb" added unless it ends in ".pb" or ".pbi" (letter
// case ignored).
std::string withSourceExtension(std::string name);

// True when `path` names an entry of any kind, a dangling symbolic link included.
bool entryExists(const std::string& path);

// True when `path` names a folder (a symbolic link to one counts).
bool folderExists(const std::string& path);

// True when the folder `path`, with every link on the way followed, is `folder` or lies inside
// it; false when either cannot be resolved.
bool leadsInto(const std::string& path, const std::string& folder);

// True when the folder holds no entry at all, hidden ones and ".backup" copies included; false
// also when it cannot be read.
bool folderIsEmpty(const std::string& path);

// Renames the file or folder `from` to `to` in one step, also into another folder; fails when
// `to` exists in any form. A file's ".backup" copy goes along to `to` + ".backup"; when that
// cannot move, the file is moved back, so the two stay together.
[[nodiscard]] StorageResult moveEntry(const std::string& from, const std::string& to);

// Makes the folder; its parent must exist, and an existing entry of that name fails.
[[nodiscard]] StorageResult createFolder(const std::string& path);

// Removes the folder only when it is empty.
[[nodiscard]] StorageResult removeEmptyFolder(const std::string& path);

} // namespace quelltruhe
