#pragma once
// Texts the window shell shows or binds to.

#include "highlight/ArchiveLocation.h"
#include "highlight/ProgramTitle.h"

#include <string>

namespace quelltruhe {

// The window's title, also the caption of every message box.
inline constexpr const char* WINDOW_TITLE = PROGRAM_TITLE;

} // namespace quelltruhe
