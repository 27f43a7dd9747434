/*
 * Turns code points into bytes and back, in UTF-8 or Windows-1252, one character at a time.
 * Stepping backwards looks for the character's first byte and then decodes forwards from it, so
 * both directions share decodeAt. The functions rely on valid text and on positions inside it.
 */
#include "search/SourceText.h"

#include "highlight/Windows1252.h"

namespace quelltruhe {

namespace {

unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::optional<unsigned char> windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // The table's index is the byte's distance from 0x80: a character found at index 5 gives the
    // byte 0x85.
    for (std::size_t i = 0; i < windows1252HighControlRange.size(); ++i)
        if (windows1252HighControlRange[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

DecodedCharacter decodeAt(std::string_view bytes, std::size_t at, SourceEncoding encoding) {
    const unsigned char lead = byteAt(bytes, at);
    if (encoding == SourceEncoding::Windows1252)
        return {windows1252Character(lead), 1};
    if (lead < 0x80)
        return {lead, 1};
    // The lead byte tells the length, and the mask then removes its length bits: 0xE2 gives length
    // 3, the mask 0x0F and the first bits 0x02.
    const unsigned length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    for (unsigned i = 1; i < length; ++i)
        c = (c << 6) | (byteAt(bytes, at + i) & 0x3F);
    return {c, length};
}

DecodedCharacter decodeBefore(std::string_view bytes, std::size_t at, SourceEncoding encoding) {
    std::size_t start = at - 1;
    if (encoding == SourceEncoding::Utf8)
        while (start > 0 && isContinuation(byteAt(bytes, start)))
            --start;
    return decodeAt(bytes, start, encoding);
}

std::size_t countCharacters(std::string_view bytes, SourceEncoding encoding) {
    if (encoding == SourceEncoding::Windows1252)
        return bytes.size();
    std::size_t count = 0;
    // A UTF-8 character has exactly one byte that is no continuation byte, so counting those
    // counts the characters.
    for (const char c : bytes)
        count += !isContinuation(static_cast<unsigned char>(c));
    return count;
}

} // namespace quelltruhe
