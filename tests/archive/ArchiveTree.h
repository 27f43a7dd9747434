#pragma once
// The whole of "Archiv/" as one sorted list, for tests that must show nothing else changed.

#include <string>
#include <vector>

namespace quelltruhe {

// One line per entry below "Archiv/": "Archiv/sub/" for a folder, "Archiv/a.pb = bytes" for a
// file, "Archiv/l -> target" for a symbolic link; sorted.
std::vector<std::string> archiveTree();

} // namespace quelltruhe
