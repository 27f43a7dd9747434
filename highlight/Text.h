#pragma once
// Text primitives on byte strings. One byte is one character; positions count from 1, and
// position textLength(t) + 1 is just past the end. Positions and counts out of range are clamped
// as stated per function; no function reports an error.

#include <array>
#include <string>
#include <string_view>

namespace quelltruhe {

using Position = long long;

Position textLength(std::string_view t);

// At most `count` characters from `start`. A negative count is 0; a start of 1 or less means the
// first character without reducing `count`; a start past the end gives "".
std::string midText(std::string_view t, Position start, Position count);

// The first `count` characters; 0 or less gives "", a count past the length the whole text.
std::string leftText(std::string_view t, Position count);

// `t` with `piece` placed before the character at `position`; below 1 counts as 1.
// `position` must be at most textLength(t) + 1.
std::string insertText(std::string_view t, std::string_view piece, Position position);

// The first position at or after `start` where all of `needle` stands in `t`, or 0. An empty
// text or needle gives 0; a start below 1 counts as 1; a start past the end gives 0.
Position findText(std::string_view t, std::string_view needle, Position start);

// Every non-overlapping occurrence of `find`, left to right, replaced; only the input is scanned.
// An empty `find` leaves `t` unchanged.
std::string replaceAll(std::string_view t, std::string_view find, std::string_view replacement);

// Field `index` (from 1) of `t`, delimited by the first character of `separator`; an empty
// separator makes the whole text field 1; an index out of range gives "".
std::string fieldOf(std::string_view t, Position index, std::string_view separator);

// Capitals made small as Windows-1252 defines them: A-Z, 0xC0-0xDE except 0xD7, and 0x8A, 0x8C,
// 0x8E, 0x9F. Every other byte stays; the length never changes.
std::string lowerText(std::string_view t);

// The small form of every byte; inline, as the highlighter lowers each word it looks up.
extern const std::array<char, 256> lowerCaseTable;
inline char lowerChar(char c) {
    return lowerCaseTable[static_cast<unsigned char>(c)];
}

bool textEquals(std::string_view a, std::string_view b);

// The part after the last "\" or "/"; a leading double quote is skipped and the part ends at the
// next double quote. A path ending in a separator gives "".
std::string fileNamePart(std::string_view path);

// The characters after the last "." of the file name, up to a double quote; "" when the name has
// no dot or ends in one. Letter case is kept.
std::string extensionPart(std::string_view path);

} // namespace quelltruhe
