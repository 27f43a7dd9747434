#pragma once
// Location texts such as "Archiv/*.pb;*.pbi": a folder text ending in "/" followed by
// ";"-separated file-name patterns. Texts are bytes.

#include <string>
#include <vector>

namespace quelltruhe {

struct Location {
    // Up to and including the last "/", its first letter upper-cased; "" without any "/".
    std::string folder;
    // The pieces after the last "/", up to the first empty one.
    std::vector<std::string> patterns;
};

Location parseLocation(const std::string& text);

// One level up: the folder text cut after its second-to-last "/"; "" (the drive overview) for a
// folder text with at most one "/", such as "Archiv/" or "/".
std::string parentFolder(const std::string& folder);

} // namespace quelltruhe
