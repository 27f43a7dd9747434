#include "search/SourceText.h"

#include <array>
#include <cstring>

namespace quelltruhe {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// 0x80 to 0x9F; the unassigned bytes stand for themselves.
constexpr std::array<char16_t, 32> HIGH_CONTROL_RANGE = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the first non-ASCII position, eight bytes at a time.
std::size_t asciiPrefix(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        unsigned long long block;
        std::memcpy(&block, bytes.data() + at, 8);
        if (block & 0x8080808080808080ULL)
            break;
    }
    while (at < bytes.size() && byteAt(bytes, at) < 0x80)
        ++at;
    return at;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while ((at += asciiPrefix(bytes.substr(at))) < bytes.size()) {
        const unsigned char lead = byteAt(bytes, at);
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - at < length)
            return false;
        const unsigned char second = byteAt(bytes, at + 1);
        if (second < low || second > high)
            return false;
        for (std::size_t i = 2; i < length; ++i)
            if (!isContinuation(byteAt(bytes, at + i)))
                return false;
        at += length;
    }
    return true;
}

SourceText classifySource(std::string_view bytes) {
    const std::size_t start = bytes.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    if (isValidUtf8(bytes.substr(start)))
        return {SourceEncoding::Utf8, start};
    return {SourceEncoding::Windows1252, 0};
}

char32_t windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROL_RANGE[byte - 0x80] : byte;
}

std::optional<unsigned char> windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < HIGH_CONTROL_RANGE.size(); ++i)
        if (HIGH_CONTROL_RANGE[i] == c)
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

void appendAsUtf8(std::string& out, std::string_view bytes, SourceEncoding encoding) {
    if (encoding == SourceEncoding::Utf8) {
        out.append(bytes);
        return;
    }
    out.reserve(out.size() + bytes.size());
    while (!bytes.empty()) {
        const std::size_t ascii = asciiPrefix(bytes);
        out.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (!bytes.empty()) {
            appendUtf8(out, windows1252Character(byteAt(bytes, 0)));
            bytes.remove_prefix(1);
        }
    }
}

DecodedCharacter decodeAt(std::string_view bytes, std::size_t at, SourceEncoding encoding) {
    const unsigned char lead = byteAt(bytes, at);
    if (encoding == SourceEncoding::Windows1252)
        return {windows1252Character(lead), 1};
    if (lead < 0x80)
        return {lead, 1};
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
    for (const char c : bytes)
        count += !isContinuation(static_cast<unsigned char>(c));
    return count;
}

} // namespace quelltruhe
