#pragma once
// Where the archive lives, for every layer that reads it: the folder below the working folder
// that the list shows, Backup copies and the search reads, and the patterns of its sources.

#include <string>

namespace quelltruhe {

inline constexpr char ARCHIVE_FOLDER[] = "Archiv/";

// The list's location text: the archive folder with the patterns "*.pb" and "*.pbi".
inline const std::string ARCHIVE_PATTERN = std::string(ARCHIVE_FOLDER) + "*.pb;*.pbi";

} // namespace quelltruhe
