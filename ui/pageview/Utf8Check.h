#pragma once
// Whether bytes are UTF-8 in the strict sense the text decoder applies: no overlong forms, no
// surrogates, nothing beyond U+10FFFF, no sequence cut off.

#include <cstddef>
#include <string_view>

namespace quelltruhe {

bool isValidUtf8(std::string_view bytes);

// The length of the valid sequence that starts at `at` (1 for an ASCII byte), or 0.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at);

} // namespace quelltruhe
