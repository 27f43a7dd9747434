#pragma once
// Lets a large value go on a thread of the pool rather than the window's: freeing the 100,000
// rows of a replaced search took a good part of each keystroke. Only for values that no longer
// touch the window's objects (rows of strings, the work of a search nobody waits for).

#include <QThreadPool>
#include <memory>
#include <utility>

namespace quelltruhe {

template <class T> void freeElsewhere(T&& value) {
    // The pool takes copyable work only.
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace quelltruhe
