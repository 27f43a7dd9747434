#pragma once
// Characters of source bytes for the search, on top of highlight's decoding rules (valid UTF-8
// after an optional byte-order mark, else Windows-1252): stepping over single characters,
// forwards and backwards, and counting them, without decoding whole texts.

#include "highlight/SourceDecoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelltruhe {

using SourceEncoding = SourceDecoding::Charset;

// The byte that stands for `c` in Windows-1252, if there is one.
std::optional<unsigned char> windows1252Byte(char32_t c);

void appendUtf8(std::string& out, char32_t c);

struct DecodedCharacter {
    char32_t character;
    unsigned length; // in bytes
};

// The character that begins at `at` (< bytes.size()) of a valid text in `encoding`.
DecodedCharacter decodeAt(std::string_view bytes, std::size_t at, SourceEncoding encoding);
// The character that ends just before `at` (> 0).
DecodedCharacter decodeBefore(std::string_view bytes, std::size_t at, SourceEncoding encoding);

std::size_t countCharacters(std::string_view bytes, SourceEncoding encoding);

} // namespace quelltruhe
