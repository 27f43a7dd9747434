#pragma once
// The texts the open-file commands show, as UTF-8.

#include <string>
#include <string_view>

namespace quelltruhe {

// A failure's notice: its text, CR LF and the path, then CR LF and the system's reason when
// there is one, so that the user learns what to mend.
inline std::string failureNotice(std::string_view text, const std::string& path,
                                 const std::string& reason = {}) {
    std::string notice = std::string(text) + "\r\n" + path;
    if (!reason.empty())
        notice += "\r\n" + reason;
    return notice;
}

inline constexpr char SAVE_QUESTION[] =
    "Letzte Änderungen wurden nicht gespeichert!\r\nJetzt Speichern ?";
inline constexpr char FILE_EXISTS_QUESTION[] = "Eine Datei mit diesem Namen existiert bereits!";
// Followed by CR LF and the path.
inline constexpr char DELETE_QUESTION[] = "Datei wirklich löschen?";
// Followed by CR LF and the path.
inline constexpr char SAVE_FAILED_NOTICE[] = "Fehler: Datei konnte nicht gespeichert werden!";

// Each followed by CR LF and the path.
inline constexpr char BACKUP_COPY_FAILED_NOTICE[] =
    "Fehler: Sicherungskopie konnte nicht angelegt werden!";
inline constexpr char READ_FAILED_NOTICE[] = "Fehler: Datei konnte nicht gelesen werden!";
inline constexpr char DELETE_FAILED_NOTICE[] = "Fehler: Datei konnte nicht gelöscht werden!";
inline constexpr char LOAD_FAILED_NOTICE[] = "Fehler: Datei konnte nicht geladen werden!";
// Asked after a file of several that Load could not copy.
inline constexpr char LOAD_REST_QUESTION[] = "Die übrigen Dateien trotzdem laden ?";
inline constexpr char BACKUP_IN_PROGRESS[] = "Die Sicherung wird erstellt …";
// Followed by CR LF, the path that failed and the reason.
inline constexpr char BACKUP_INCOMPLETE_NOTICE[] = "Fehler: Sicherung unvollständig!";
// The last line of a question whose first lines say what stands against saving.
inline constexpr char SAVE_ANYWAY_QUESTION[] = "Trotzdem speichern ?";
inline constexpr char CHANGED_OUTSIDE_NOTICE[] =
    "Die Datei wurde außerhalb von Quelltruhe geändert.";
inline constexpr char ZERO_BYTES_NOTICE[] =
    "Die Datei enthält Null-Bytes (etwa als UTF-16-Text), die beim Speichern zu Zeilenumbrüchen "
    "werden.";
inline constexpr char ENCODING_QUESTION[] =
    "Der Text enthält Zeichen, die in dieser Datei nicht gespeichert werden können.\r\n"
    "Als UTF-8 speichern ?";

inline constexpr char SAVE_DIALOG_TITLE[] = "Save";
inline constexpr char LOAD_DIALOG_TITLE[] = "Load";
inline constexpr char SOURCE_FILE_FILTER[] = "PureBasic|*.pb;*.pbi";

} // namespace quelltruhe
