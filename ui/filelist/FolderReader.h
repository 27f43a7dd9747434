#pragma once

#include "ui/filelist/FileEntry.h"

#include <string>
#include <vector>

namespace quelltruhe {

// The rows of a folder in the list's order: the parent entry ".."; every sub-folder, hidden ones
// included; then for each pattern in turn every other entry whose name matches it. Within each
// group the file system's enumeration order. A folder that cannot be read gives the parent entry
// alone. `folder` ends in "/" and is relative to the working folder or absolute.
std::vector<FileEntry> readFolder(const std::string& folder,
                                  const std::vector<std::string>& patterns);

} // namespace quelltruhe
