#pragma once
// The two built-in word tables, in their original order and letter case.

#include <span>
#include <string_view>

namespace quelltruhe {

std::span<const std::string_view> keywordTable();     // 86 language keywords
std::span<const std::string_view> builtinNameTable(); // 1229 built-in command names

} // namespace quelltruhe
