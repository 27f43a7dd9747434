#pragma once

#include <QString>

namespace quelltruhe {

// The order in which the list shows names, as a German reader looks for them: letter case
// ignored, "Ä" beside "A" and "ß" beside "ss" rather than after "z", where the characters' codes
// would put them. <0, 0 or >0; 0 also for names that differ only in letter case.
int compareNames(const QString& left, const QString& right);

} // namespace quelltruhe
