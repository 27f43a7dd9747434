#pragma once

namespace quelltruhe {

// The file list's location: folder "Archiv/", patterns "*.pb" and "*.pbi"; the search covers the
// same files.
inline constexpr char ARCHIVE_PATTERN[] = "Archiv/*.pb;*.pbi";

} // namespace quelltruhe
