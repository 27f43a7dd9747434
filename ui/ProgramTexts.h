#pragma once
// Texts the window shell shows or binds to.

#include "search/ArchivePattern.h" // ARCHIVE_PATTERN

namespace quelltruhe {

// The window's title, also the caption of every message box.
inline constexpr char WINDOW_TITLE[] = "Quelltruhe 1.30";


} // namespace quelltruhe
