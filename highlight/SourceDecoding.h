#pragma once
// How the window reads the bytes of a source as characters: a text that is valid UTF-8 after an
// optional byte-order mark is UTF-8, the mark not being part of it; any other text is
// Windows-1252 from its first byte on (a mark's bytes then being three characters of it).

#include <cstddef>
#include <string>
#include <string_view>

namespace quelltruhe {

inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The length of the well-formed sequence that starts at `at` (1 for an ASCII byte), or 0.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at);

struct SourceDecoding {
    enum class Charset { Utf8, Windows1252 };
    Charset charset = Charset::Utf8;
    // Bytes at the start that are no characters: 3 for a UTF-8 byte-order mark, else 0.
    std::size_t skipped = 0;
};

SourceDecoding sourceDecodingOf(std::string_view bytes);

// Appends a piece of such a source (a whole number of its characters) to `out` as UTF-8.
void appendAsUtf8(std::string& out, std::string_view piece, SourceDecoding::Charset charset);

// The characters of `bytes` (a whole text) as UTF-8, without the mark.
std::string sourceTextAsUtf8(std::string_view bytes);

} // namespace quelltruhe
