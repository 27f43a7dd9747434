#pragma once
// A page builder's way in for ComparePageBuilder, which holds two of them in one program: this
// revision's, and an earlier revision's built in a namespace of its own. Plain functions without
// the builder's types, so that the two builders' names never meet.

#include <cstddef>
#include <string>

namespace pageBuilders {

struct Entry {
    const void* vocabulary; // the built-in one, made once
    // The size of the page of `path`.
    std::size_t (*buildPage)(const std::string& path, const void* vocabulary);
};

Entry thisRevision();
Entry baseline();

} // namespace pageBuilders
