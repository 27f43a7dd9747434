#pragma once
// Character rules of the search: Unicode simple case folding and word characters.

#include <vector>

namespace quelltruhe {

// The simple case folding of `c`: "Ä" and "ä" give "ä", "ẞ" gives "ß", "K" (Kelvin sign) gives
// "k"; a character without a folding gives itself. Covers the Basic Multilingual Plane.
char32_t foldCase(char32_t c);

// Every character whose folding is foldCase(c), `c` included, in ascending order.
std::vector<char32_t> caseVariants(char32_t c);

// Letters (of any script of the Basic Multilingual Plane), decimal digits, "_", and the "$" and
// "#" that PureBasic names carry.
bool isWordCharacter(char32_t c);

} // namespace quelltruhe
