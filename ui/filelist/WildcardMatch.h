#pragma once

#include <QStringView>

namespace quelltruhe {

// Whether a file name matches a pattern in which "*" stands for any run of characters and "?"
// for exactly one; letter case is ignored, every other character stands for itself.
bool wildcardMatch(QStringView pattern, QStringView name);

} // namespace quelltruhe
