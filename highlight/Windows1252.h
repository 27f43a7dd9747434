#pragma once
// Windows-1252, the single-byte code page of old sources, as Unicode. Its five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number, so every
// byte has a character and every byte sequence decodes.

#include <array>
#include <string>
#include <string_view>

namespace quelltruhe {

// The characters of the bytes 0x80 to 0x9F; every other byte is the character of its number.
inline constexpr std::array<char16_t, 32> windows1252HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? windows1252HighControlRange[byte - 0x80] : byte;
}

// Appends `bytes`, read as Windows-1252, to `out` as UTF-8.
void appendWindows1252AsUtf8(std::string& out, std::string_view bytes);

std::string windows1252ToUtf8(std::string_view bytes);

} // namespace quelltruhe
