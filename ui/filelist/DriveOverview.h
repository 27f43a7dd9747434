#pragma once

#include "ui/filelist/FileEntry.h"

#include <vector>

namespace quelltruhe {

// The rows shown while the folder text is "": the root "/", then every volume mounted below
// "/media" or "/run/media" in order of their paths, then the user's documents folder; each name
// an absolute path ending in "/".
std::vector<FileEntry> readDriveOverview();

} // namespace quelltruhe
