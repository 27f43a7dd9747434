#pragma once
// Texts the window shell shows or binds to.

namespace quelltruhe {

// The window's title, also the caption of every message box.
inline constexpr char WINDOW_TITLE[] = "Quelltruhe 1.30";

// The file list's location: folder "Archiv/", patterns "*.pb" and "*.pbi".
inline constexpr char ARCHIVE_PATTERN[] = "Archiv/*.pb;*.pbi";

} // namespace quelltruhe
