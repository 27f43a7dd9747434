#pragma once
// Counting the line ends of a text by the line reader's rules (LF, CR, CR LF as one, a zero
// byte), sixteen bytes at a time, for turning match positions into line numbers.

#include <cstddef>
#include <string_view>

namespace quelltruhe {

// The number of line ends that begin in [from, to): a CR LF counts once, also when only its CR
// lies in the range. `text` must be followed by sixteen readable bytes.
std::size_t countLineEnds(std::string_view text, std::size_t from, std::size_t to);

// Where the line that holds position `at` begins: just after the last line end before `at`, or
// `floor` when there is none from `floor` on.
std::size_t lineStartBefore(std::string_view text, std::size_t at, std::size_t floor);

} // namespace quelltruhe
