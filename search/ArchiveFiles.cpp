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
    const std::function<void(std::string&&)>& file;
    std::stop_token stop;
    const UnreadableFolder& unreadable;

    bool wanted(std::string_view name) const {
        return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
            return wildcardMatches(pattern, name);
        });
    }

    // Reads `folder` (ending in "/") and hands on its files and those of its sub-folders in byte
    // order: a sub-folder sorts as its name with the "/" that its paths go on with. False with
    // errno set when the folder cannot be opened.
    bool read(const std::string& folder) {
        DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!directory)
            return false;
        std::vector<std::string> entries; // sub-folders end in "/"
        while (const dirent* entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN || type == DT_LNK) {
                struct stat status {};
                // A link counts as what it points to, except that a folder behind one is left.
                if (::stat((folder + std::string(name)).c_str(), &status) != 0)
                    continue;
                if (type == DT_LNK && S_ISDIR(status.st_mode))
                    continue;
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : 0;
            }
            if (type == DT_DIR && !isBackupFolder(name))
                entries.push_back(std::string(name) + "/");
            else if (type == DT_REG && wanted(name))
                entries.emplace_back(name);
        }
        ::closedir(directory);
        std::sort(entries.begin(), entries.end());
        for (const std::string& entry : entries) {
            if (stop.stop_requested())
                break;
            if (entry.back() == '/')
                readSubFolder(folder + entry);
            else
                file(folder + entry);
        }
        return true;
    }

    void readSubFolder(const std::string& folder) {
        if (!read(folder) && unreadable)
            unreadable(folder.substr(0, folder.size() - 1), {errno, std::generic_category()});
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

bool walkArchiveFiles(std::string_view location, const std::function<void(std::string&&)>& file,
                      std::error_code& error, std::stop_token stop,
                      const UnreadableFolder& unreadable) {
    error.clear();
    const std::size_t slash = location.rfind('/');
    const std::string folder(location.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    Walk walk{{}, file, std::move(stop), unreadable};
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
    return true;
}

bool listArchiveFiles(std::string_view location, std::vector<std::string>& files,
                      std::error_code& error) {
    files.clear();
    return walkArchiveFiles(
        location, [&](std::string&& path) { files.push_back(std::move(path)); }, error);
}

} // namespace quelltruhe
