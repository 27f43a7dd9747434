#pragma once
// The page "index.html" of a rendered tree: every folder and every written page as nested lists,
// in each folder its sub-folders by name and then its pages, each linked by its path relative to
// the index.

#include "tools/SiteTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelltruhe {

// `folders` and `written` as planSite gives them (relative to the output folder); `title` heads
// the page.
std::string siteIndexPage(std::string_view title, const std::vector<std::filesystem::path>& folders,
                          const std::vector<PlannedOutput>& written);

// `path` as a relative URL: every byte but letters, digits, "-", ".", "_", "~" and "/" as %XX.
std::string relativeUrl(const std::filesystem::path& path);

} // namespace quelltruhe
