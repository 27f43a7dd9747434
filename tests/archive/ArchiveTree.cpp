/*
 * Walks "Archiv" below the current folder and writes each entry as a line, sorted because
 * directory iteration has no fixed order.
 */
#include "ArchiveTree.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>

namespace quelltruhe {

std::vector<std::string> archiveTree() {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code error;
    // Given an error code, a missing "Archiv" yields an empty list instead of an exception.
    for (const auto& entry : fs::recursive_directory_iterator("Archiv", error)) {
        const std::string path = entry.path().generic_string();
        if (entry.is_symlink(error))
            lines.push_back(path + " -> " + fs::read_symlink(entry.path(), error).string());
        else if (entry.is_directory(error))
            lines.push_back(path + "/");
        else
            lines.push_back(path + " = " + readFile(entry.path()));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace quelltruhe
