#pragma once
// Which output file the renderer writes for which source when it writes into a folder. A file
// named on the command line goes to the folder itself; a folder named there is rendered as a
// whole tree below it, its sub-folders mirrored, so that equal names in different folders never
// meet: "Archiv/Werkzeuge/x.pb" goes to "Werkzeuge/x.pb" + extension.

#include <filesystem>
#include <string>
#include <vector>

namespace quelltruhe {

struct PlannedOutput {
    std::string source;
    std::filesystem::path target; // relative to the output folder
};

struct SitePlan {
    std::vector<PlannedOutput> outputs;
    // The sub-folders of the rendered trees, relative to the output folder, parents first.
    std::vector<std::filesystem::path> folders;
    // Folders that could not be listed, each with the reason.
    std::vector<std::pair<std::string, std::string>> problems;
};

// Trees take the sources of an archive: "*.pb" and "*.pbi" in any letter case, hidden files and
// folders (name beginning with ".") and links to folders left out; each folder's entries sorted
// by name. `arguments`
// that are not folders are taken as files as they are, to fail when read if they are none.
SitePlan planSite(const std::vector<std::string>& arguments, const std::string& extension);

} // namespace quelltruhe
