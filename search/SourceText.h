#pragma once
// Source bytes as characters, the way the window's view reads them: a text that is valid UTF-8
// after an optional byte-order mark is UTF-8, the mark not being part of it; any other text is
// Windows-1252 from its first byte on, its five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// standing for the control characters of the same number.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelltruhe {

enum class SourceEncoding { Utf8, Windows1252 };

struct SourceText {
    SourceEncoding encoding = SourceEncoding::Utf8;
    // Where the characters begin: 3 after a byte-order mark, else 0.
    std::size_t textStart = 0;
};

SourceText classifySource(std::string_view bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

char32_t windows1252Character(unsigned char byte);
// The byte that stands for `c` in Windows-1252, if there is one.
std::optional<unsigned char> windows1252Byte(char32_t c);

void appendUtf8(std::string& out, char32_t c);
// Appends the characters of `bytes`, a text in `encoding`, as UTF-8.
void appendAsUtf8(std::string& out, std::string_view bytes, SourceEncoding encoding);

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
