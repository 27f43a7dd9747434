#pragma once
// The HTML documents of the "Sourcecode" tab, built in memory; nothing is written to disk.

#include <string>

namespace quelltruhe {

class Vocabulary;

// The source page of the file at `path`: header with title and style sheet, one highlighted line
// per source line, closing lines. A file that cannot be read gives a page without source lines.
std::string buildSourcePage(const std::string& path, const Vocabulary& vocabulary);

// The page shown right after start-up.
std::string buildBlankPage();

// The page title: the file name without its last dot and extension, HTML-escaped.
std::string pageTitle(const std::string& path);

} // namespace quelltruhe
