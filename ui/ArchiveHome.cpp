/*
 * Finds the program's own folder under the user's home and makes it the working folder, so that
 * relative paths resolve inside it.
 */
#include "ui/ArchiveHome.h"

#include "highlight/ArchiveLocation.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace quelltruhe {

QString archiveHome() {
    return QDir::home().filePath(QStringLiteral("Quelltruhe"));
}

QString enterArchiveHome(const QString& folder) {
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::error_code error;
    // Folders that already exist are no error; a failure here leaves the working folder unchanged.
    std::filesystem::create_directories(path / ARCHIVE_FOLDER, error);
    if (!error) {
        std::filesystem::current_path(path, error);
    }
    return error ? QString::fromLocal8Bit(error.message()) : QString();
}

} // namespace quelltruhe
