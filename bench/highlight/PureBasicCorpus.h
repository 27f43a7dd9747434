#pragma once
// Generated PureBasic source for the benchmarks: procedures with parameters and locals, loops,
// conditions, Select blocks, strings, comments, constants, built-in calls and tab indentation,
// with CR LF line ends. The same seed gives the same text.

#include <cstddef>
#include <string>

namespace quelltruhe {

enum class Comments { With, Without };

std::string generatePureBasicSource(std::size_t minimumBytes, Comments comments, unsigned seed);

} // namespace quelltruhe
