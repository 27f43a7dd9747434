#pragma once

#include <cstddef>

namespace quelltruhe {

// Lines go from the reader to the highlighter followed by this many more bytes that may be read,
// so that the highlighter can load whole blocks of a line without stopping at its end.
inline constexpr std::size_t linePadding = 64;

} // namespace quelltruhe
