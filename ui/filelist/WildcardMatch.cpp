#include "ui/filelist/WildcardMatch.h"

namespace quelltruhe {

namespace {

bool sameCharacter(QChar patternChar, QChar nameChar) {
    return patternChar == u'?' || patternChar.toCaseFolded() == nameChar.toCaseFolded();
}

} // namespace

bool wildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0;
    qsizetype n = 0;
    // Where the last "*" was seen, so a failed match can let it swallow one more character.
    qsizetype starAt = -1;
    qsizetype nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            nameAtStar = n;
        } else if (p < pattern.size() && sameCharacter(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace quelltruhe
