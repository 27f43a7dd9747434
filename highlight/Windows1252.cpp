/*
 * Turns Windows-1252 bytes into UTF-8 by looking up each byte's character and writing it in one,
 * two or three bytes.
 */
#include "highlight/Windows1252.h"

namespace quelltruhe {

void appendWindows1252AsUtf8(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const char16_t character = windows1252Character(static_cast<unsigned char>(c));
        if (character < 0x80) {
            out += c;
        } else if (character < 0x800) {
            out += static_cast<char>(0xC0 | (character >> 6));
            out += static_cast<char>(0x80 | (character & 0x3F));
        } else {
            // Byte 0x80 is character 0x20AC, which is cut into 2, 0x02 and 0x2C and written as
            // 0xE2 0x82 0xAC.
            out += static_cast<char>(0xE0 | (character >> 12));
            out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (character & 0x3F));
        }
    }
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    // Exact for pure ASCII; other characters take more bytes and may make the string grow.
    text.reserve(bytes.size());
    appendWindows1252AsUtf8(text, bytes);
    return text;
}

} // namespace quelltruhe
