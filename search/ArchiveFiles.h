#pragma once
// The files a search covers: those below the archive folder, in every sub-folder, hidden ones
// included, whose names match the archive's patterns. Symbolic links to folders are not
// followed, links to files are searched; dated backup folders inside the archive are left out,
// and ".backup" copies never match the patterns.

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quelltruhe {

// Whether `name` matches `pattern`, "*" standing for any run of bytes and "?" for one; letter
// case of "A" to "Z" is ignored.
bool wildcardMatches(std::string_view pattern, std::string_view name);

// A sub-folder that could not be read (its path without the trailing "/") and why.
using UnreadableFolder = std::function<void(std::string&&, std::error_code)>;

// Calls `file` with the path (folder text + path below it) of each file below the folder of
// `location` (a location text such as "Archiv/*.pb;*.pbi") whose name matches one of its patterns,
// in byte order of the paths, as it finds them; ends early once `stop` is requested. False, with
// `error` set, when the folder cannot be read; an unreadable sub-folder is told to `unreadable`,
// when given, and the walk goes on.
[[nodiscard]] bool walkArchiveFiles(std::string_view location,
                                    const std::function<void(std::string&&)>& file,
                                    std::error_code& error, std::stop_token stop = {},
                                    const UnreadableFolder& unreadable = {});

// The same paths in a list.
[[nodiscard]] bool listArchiveFiles(std::string_view location, std::vector<std::string>& files,
                                    std::error_code& error);

} // namespace quelltruhe
