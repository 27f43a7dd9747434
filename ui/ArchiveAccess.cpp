#include "ui/ArchiveAccess.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <system_error>

namespace quelltruhe {

std::string archiveAccessProblem(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing) {
        ::closedir(listing);
        return {};
    }
    const std::string reason = std::error_code(errno, std::generic_category()).message();
    const QString shown = QDir::current().absoluteFilePath(QFile::decodeName(folder.c_str()));
    return "Fehler: Ordner " + shown.toStdString() + " konnte nicht gelesen werden!\r\n" + reason;
}

} // namespace quelltruhe
