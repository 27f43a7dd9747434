#pragma once
// The texts the open-file commands show, as UTF-8.

namespace quelltruhe {

inline constexpr char SAVE_QUESTION[] =
    "Letzte Änderungen wurden nicht gespeichert!\r\nJetzt Speichern ?";
inline constexpr char FILE_EXISTS_QUESTION[] = "Eine Datei mit diesem Namen existiert bereits!";
inline constexpr char DELETE_QUESTION[] = "Datei wirklich löschen?";
// Followed by CR LF and the path.
inline constexpr char SAVE_FAILED_NOTICE[] = "Fehler: Datei konnte nicht gespeichert werden!";

inline constexpr char SAVE_DIALOG_TITLE[] = "Save";
inline constexpr char LOAD_DIALOG_TITLE[] = "Load";
inline constexpr char SOURCE_FILE_FILTER[] = "PureBasic|*.pb;*.pbi";

} // namespace quelltruhe
