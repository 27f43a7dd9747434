#pragma once
// The length from which the editor treats a line as too long for its niceties. Qt lays a line out
// and draws it whole, so whatever costs per character, or per coloured piece, is paid again on
// every key and every blink of the cursor.

namespace quelltruhe {

// In characters.
constexpr int LONG_LINE = 10'000;

} // namespace quelltruhe
