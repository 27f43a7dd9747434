#include "search/ArchiveFiles.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace quelltruhe {

namespace {

char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The form of the folders that the backup command writes: "Backup (dd-mm-yyyy hh-ii)".
bool isBackupFolder(std::string_view name) {
    return wildcardMatches("Backup (\?\?-\?\?-\?\?\?\? \?\?-\?\?)", name);
}

struct Walk {
    std::vector<std::string> patterns;
    std::vector<std::string>& files;

    bool wanted(std::string_view name) const {
        return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
            return wildcardMatches(pattern, name);
        });
    }

    // Reads `folder` (ending in "/"); false with errno set when it cannot be opened.
    bool read(const std::string& folder) {
        DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!directory)
            return false;
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + std::string(name);
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN || type == DT_LNK) {
                struct stat status {};
                // A link counts as what it points to, except that a folder behind one is left.
                if (::stat(path.c_str(), &status) != 0)
                    continue;
                if (type == DT_LNK && S_ISDIR(status.st_mode))
                    continue;
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : 0;
            }
            if (type == DT_DIR && !isBackupFolder(name))
                subfolders.push_back(path + "/");
            else if (type == DT_REG && wanted(name))
                files.push_back(path);
        }
        ::closedir(directory);
        for (const std::string& subfolder : subfolders)
            (void)read(subfolder); // an unreadable sub-folder holds nothing to search
        return true;
    }
};

} // namespace

bool wildcardMatches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    // Where the last "*" was seen, so that a failed match can let it take one more byte.
    std::size_t star = std::string_view::npos, nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            nameAtStar = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || foldAscii(pattern[p]) == foldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool listArchiveFiles(std::string_view location, std::vector<std::string>& files,
                      std::error_code& error) {
    error.clear();
    files.clear();
    const std::size_t slash = location.rfind('/');
    const std::string folder(location.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    Walk walk{{}, files};
    for (std::string_view rest = location.substr(folder.size()); !rest.empty();) {
        const std::size_t semicolon = std::min(rest.find(';'), rest.size());
        if (semicolon == 0)
            break;
        walk.patterns.emplace_back(rest.substr(0, semicolon));
        rest.remove_prefix(std::min(semicolon + 1, rest.size()));
    }
    if (!walk.read(folder)) {
        error = {errno, std::generic_category()};
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

} // namespace quelltruhe
