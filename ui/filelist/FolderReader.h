#pragma once

#include "ui/filelist/FileEntry.h"

#include <string>
#include <vector>

namespace quelltruhe {

// The rows of a folder in the list's order: the parent entry ".."; every sub-folder, hidden ones
// included; then every other entry whose name matches one of the patterns, once per pattern it
// matches. Folders and files each in order of their names, letter case ignored. A folder that
// cannot be read gives the parent entry alone. `folder` ends in "/" and is relative to the
// working folder or absolute. Touches no Qt object, so any thread may call it.
std::vector<FileEntry> readFolder(const std::string& folder,
                                  const std::vector<std::string>& patterns);

} // namespace quelltruhe
