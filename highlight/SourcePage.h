#pragma once
// The HTML documents of the "Sourcecode" tab, built in memory; nothing is written to disk.

#include <string>
#include <system_error>

namespace quelltruhe {

class Vocabulary;

// The source page of the file at `path`: header with title and style sheet, one highlighted line
// per source line, closing lines. A file that cannot be read gives a page without source lines.
std::string buildSourcePage(const std::string& path, const Vocabulary& vocabulary);

// As above, for callers that must not pass on the page of a file that could not be read: returns
// false and sets `error` when the file could not be opened or read to its end (`page` then holds
// the lines read before). Otherwise `page` is what buildSourcePage returns.
bool buildSourcePage(const std::string& path, const Vocabulary& vocabulary, std::string& page,
                     std::error_code& error);

// The page shown right after start-up.
std::string buildBlankPage();

// The page title: the file name without its last dot and extension, with "&", "<" and ">"
// escaped as in the page's source lines.
std::string pageTitle(const std::string& path);

} // namespace quelltruhe
