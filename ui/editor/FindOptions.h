#pragma once
// How the editor looks for a text: the options of the archive search.

namespace quelltruhe {

struct FindOptions {
    bool matchCase = false;
    // The match neither begins nor ends inside a word of letters, digits, "_", "$" and "#".
    bool wholeWord = false;
    bool regularExpression = false;

    bool operator==(const FindOptions&) const = default;
};

enum class FindDirection { Forward, Backward };

} // namespace quelltruhe
