#include "ui/ArchiveAccess.h"

#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <system_error>

namespace quelltruhe {

std::string archiveAccessProblem(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing) {
        ::closedir(listing);
        return {};
    }
    const std::string reason = std::error_code(errno, std::generic_category()).message();
    // The path's bytes as they stand: the notice shows them as it shows every name.
    std::error_code unknown;
    std::string shown = std::filesystem::absolute(folder, unknown).string();
    if (unknown)
        shown = folder; // without a working folder to resolve it against, as it was given
    return "Fehler: Ordner " + shown + " konnte nicht gelesen werden!\r\n" + reason;
}

} // namespace quelltruhe
