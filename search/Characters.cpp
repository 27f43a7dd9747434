/*
 * Answers case and word questions about single characters with range checks for ASCII and searches
 * of the CharacterTables.h tables for the rest.
 */
#include "search/Characters.h"

#include "search/CharacterTables.h"

#include <algorithm>

namespace quelltruhe {

char32_t foldCase(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    // The binary search needs caseFolds in ascending order of `from`.
    const auto found =
        std::lower_bound(caseFolds.begin(), caseFolds.end(), c,
                         [](const CaseFold& fold, char32_t x) { return fold.from < x; });
    return found != caseFolds.end() && found->from == c ? found->to : c;
}

std::vector<char32_t> caseVariants(char32_t c) {
    const char32_t folded = foldCase(c);
    std::vector<char32_t> variants{folded};
    if (folded >= 'a' && folded <= 'z')
        variants.push_back(folded - ('a' - 'A'));
    // Several characters can share one folding: for 'K', folded to 'k', the result is 'K', 'k' and
    // the Kelvin sign.
    for (const CaseFold& fold : caseFolds)
        if (fold.to == folded)
            variants.push_back(fold.from);
    std::sort(variants.begin(), variants.end());
    return variants;
}

bool isWordCharacter(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '$' || c == '#';
    // Finds the first range ending at or after `c`, so the ranges must be ascending and disjoint;
    // `c` may still lie in the gap before it.
    const auto found =
        std::lower_bound(letterAndDigitRanges.begin(), letterAndDigitRanges.end(), c,
                         [](const CodeRange& range, char32_t x) { return range.last < x; });
    return found != letterAndDigitRanges.end() && found->first <= c;
}

} // namespace quelltruhe
