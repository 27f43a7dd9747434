#pragma once
// Where the archive lives: the folder below the working folder that the list shows and Backup
// copies. The window's location text adds the patterns to it.

namespace quelltruhe {

inline constexpr char ARCHIVE_FOLDER[] = "Archiv/";

} // namespace quelltruhe
