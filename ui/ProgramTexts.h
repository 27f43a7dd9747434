#pragma once
// Texts the window shell shows or binds to.

#include "archive/ArchiveFolder.h"
#include "highlight/ProgramTitle.h"

#include <string>

namespace quelltruhe {

// The window's title, also the caption of every message box.
inline constexpr const char* WINDOW_TITLE = PROGRAM_TITLE;

// The file list's location: the archive folder, patterns "*.pb" and "*.pbi".
inline const std::string ARCHIVE_PATTERN = std::string(ARCHIVE_FOLDER) + "*.pb;*.pbi";

} // namespace quelltruhe
