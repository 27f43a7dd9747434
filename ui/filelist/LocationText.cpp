/*
 * Splits a location text into folder and patterns, and shortens a folder text by one level. It
 * works on the text alone and never asks the disk.
 */
#include "ui/filelist/LocationText.h"

#include <algorithm>

namespace quelltruhe {

namespace {

std::vector<std::string> splitPatterns(const std::string& text) {
    std::vector<std::string> patterns;
    std::string::size_type start = 0;
    while (start < text.size()) {
        // Without a further ";" the piece runs to the end of the text. "a;b;;c" gives "a" and "b",
        // as the empty piece ends the loop.
        const auto end = std::min(text.find(';', start), text.size());
        if (end == start)
            break;
        patterns.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

void upperFirstLetter(std::string& text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
}

} // namespace

Location parseLocation(const std::string& text) {
    const auto slash = text.rfind('/');
    const auto folderEnd = slash == std::string::npos ? 0 : slash + 1;
    Location location{text.substr(0, folderEnd), splitPatterns(text.substr(folderEnd))};
    upperFirstLetter(location.folder);
    return location;
}

std::string parentFolder(const std::string& folder) {
    const auto last = folder.rfind('/');
    if (last == std::string::npos || last == 0)
        return {};
    // For "Archiv/Alt/" the slashes are at 10 and 6, so the first 7 characters remain: "Archiv/".
    const auto secondToLast = folder.rfind('/', last - 1);
    if (secondToLast == std::string::npos)
        return {};
    return folder.substr(0, secondToLast + 1);
}

} // namespace quelltruhe
