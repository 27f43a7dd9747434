#pragma once
// Reading a file as lines. A line ends at LF, CR, CR LF (one line end) or a zero byte; a final
// line end adds no empty line; a file that cannot be opened gives no lines.

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quelltruhe {

std::vector<std::string> readLines(const std::string& path);

// Calls `line` for each line in order without keeping them all; the view is valid only during
// the call, and linePadding (LinePadding.h) more bytes after it may be read. Returns false when the
// file could not be opened (and calls nothing), when it is a folder (ditto), or when reading
// stopped before the end (the lines before have been delivered).
bool forEachLine(const std::string& path, const std::function<void(std::string_view)>& line);

// As above; `error` says why the file could not be read, and is cleared on success.
bool forEachLine(const std::string& path, const std::function<void(std::string_view)>& line,
                 std::error_code& error);

} // namespace quelltruhe
