#pragma once
// Work done a slice at a time inside the window's event processing, so that none holds it up.

#include <QElapsedTimer>

namespace quelltruhe {

// Calls `step` until it reports that nothing is left (false) or `milliseconds` have passed.
// Returns false once nothing is left.
template <typename Step> bool runSlice(qint64 milliseconds, Step&& step) {
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < milliseconds) {
        if (!step()) {
            return false;
        }
    }
    return true;
}

} // namespace quelltruhe
