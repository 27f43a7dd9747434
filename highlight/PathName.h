#pragma once
// The name of a file in a real Linux path. Unlike fileNamePart, which keeps the text rules of
// the original platform, "\" and double quotes are ordinary characters of a name here.

#include <string_view>

namespace quelltruhe {

// The part after the last "/"; the whole path when it has none.
inline std::string_view fileNameOfPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// `path` without the slashes at its end: its last part is then the folder's name, and lstat
// does not follow a link of that name. The root stays "/".
inline std::string_view withoutTrailingSlashes(std::string_view path) {
    const std::size_t last = path.find_last_not_of('/');
    return last == std::string_view::npos ? path.substr(0, 1) : path.substr(0, last + 1);
}

} // namespace quelltruhe
