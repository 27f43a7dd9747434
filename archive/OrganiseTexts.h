#pragma once
// The texts the commands that organise the archive show, as UTF-8. Every notice is followed by
// CR LF and the path (or the refused name) concerned, and where the system gave one, CR LF and its
// reason.

namespace quelltruhe {

inline constexpr char RENAME_FILE_FAILED_NOTICE[] = "Fehler: Datei konnte nicht umbenannt werden!";
inline constexpr char RENAME_FOLDER_FAILED_NOTICE[] =
    "Fehler: Ordner konnte nicht umbenannt werden!";
inline constexpr char MOVE_FILE_FAILED_NOTICE[] = "Fehler: Datei konnte nicht verschoben werden!";
inline constexpr char MOVE_FOLDER_FAILED_NOTICE[] =
    "Fehler: Ordner konnte nicht verschoben werden!";
inline constexpr char ENTRY_EXISTS_NOTICE[] =
    "Fehler: Ein Eintrag dieses Namens existiert bereits!";
inline constexpr char NAME_WITH_SLASH_NOTICE[] = "Fehler: Ein Name darf kein \"/\" enthalten!";
inline constexpr char INVALID_NAME_NOTICE[] = "Fehler: \".\" und \"..\" sind keine gültigen Namen!";
inline constexpr char MOVE_INTO_ITSELF_NOTICE[] =
    "Fehler: Ein Ordner kann nicht in sich selbst verschoben werden!";
inline constexpr char MOVE_OUT_OF_ARCHIVE_NOTICE[] =
    "Fehler: Einträge können das Archiv nicht verlassen!";
inline constexpr char CREATE_FOLDER_FAILED_NOTICE[] =
    "Fehler: Ordner konnte nicht angelegt werden!";
inline constexpr char FOLDER_NOT_EMPTY_NOTICE[] = "Fehler: Ordner ist nicht leer!";
inline constexpr char DELETE_FOLDER_FAILED_NOTICE[] =
    "Fehler: Ordner konnte nicht gelöscht werden!";

inline constexpr char RENAME_DIALOG_TITLE[] = "Rename";
inline constexpr char NEW_FOLDER_DIALOG_TITLE[] = "New Folder";
inline constexpr char NAME_LABEL[] = "Name:";

} // namespace quelltruhe
