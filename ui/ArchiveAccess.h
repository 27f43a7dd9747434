#pragma once

#include <string>

namespace quelltruhe {

// Why the list cannot show the archive folder `folder` (relative to the working folder): it is
// missing, a file holds its name, or the user may not read it. The notice start-up shows,
// naming the folder by its bytes (a message box shows them as it shows every name) and the
// system's reason; empty when the folder can be listed. The folder is only opened, never made or
// changed.
std::string archiveAccessProblem(const std::string& folder);

} // namespace quelltruhe
