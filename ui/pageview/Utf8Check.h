#pragma once
// Whether bytes are UTF-8 in the strict sense the text decoder applies: no overlong forms, no
// surrogates, nothing beyond U+10FFFF, no sequence cut off.

#include <string_view>

namespace quelltruhe {

bool isValidUtf8(std::string_view bytes);

// Whether all bytes are below 0x80.
bool isAscii(std::string_view bytes);

} // namespace quelltruhe
