#include "ui/filelist/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace quelltruhe {

int compareNames(const QString& left, const QString& right) {
    // One per thread: the folder is first read on a thread of its own, and a collator is not
    // safe to share.
    thread_local const QCollator collator = [] {
        QCollator german(QLocale(QLocale::German, QLocale::Germany));
        german.setCaseSensitivity(Qt::CaseInsensitive);
        return german;
    }();
    return collator.compare(left, right);
}

} // namespace quelltruhe
