#pragma once
// The length from which the editor treats a line as too long for its niceties. Qt lays a line out
// and draws it whole, so whatever costs per character, or per coloured piece, is paid again on
// every key and every blink of the cursor.

#include <QTextBlock>

namespace quelltruhe {

// In characters; a line of this length still gets them.
constexpr int LONG_LINE = 10'000;

inline bool isLongLine(const QTextBlock& block) {
    // A block's length counts the line break after it too.
    return block.length() - 1 > LONG_LINE;
}

} // namespace quelltruhe
