#pragma once

namespace quelltruhe {

// What quelltruhe-find searches: the files of the window's list, "Archiv/" with the patterns
// "*.pb" and "*.pbi" (in the window, ARCHIVE_PATTERN of its texts). The search layer sees no
// archive/ header, so the command line keeps its own copy of that location.
inline constexpr char SEARCH_LOCATION[] = "Archiv/*.pb;*.pbi";

} // namespace quelltruhe
