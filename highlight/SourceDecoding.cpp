/*
 * Decides whether a source is UTF-8 or Windows-1252 and turns its characters into UTF-8. The
 * decision covers the whole text: one malformed sequence makes all of it Windows-1252. Validation
 * alternates between skipping ASCII runs and checking one longer sequence. The charset found then
 * decides between a plain copy and a conversion, so pieces must be appended with the charset of
 * the text they came from.
 */
#include "highlight/SourceDecoding.h"

#include "highlight/Windows1252.h"

#include <cstring>

namespace quelltruhe {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The end of the run of ASCII bytes from `at`, eight bytes at a time: sources are mostly ASCII,
// and the archive search checks every file.
std::size_t asciiRunEnd(std::string_view bytes, std::size_t at) {
    for (; at + 8 <= bytes.size(); at += 8) {
        unsigned long long block;
        std::memcpy(&block, bytes.data() + at, 8);
        // The mask tests the top bit of all eight bytes, so byte order does not matter. The loop
        // below then finds the exact byte, or walks the last seven or fewer.
        if (block & 0x8080808080808080ULL)
            break;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
        ++at;
    return at;
}

} // namespace

std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    // The second byte's range rules out overlong forms (E0, F0), surrogates (ED) and code points
    // above U+10FFFF (F4).
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to 0, as do stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Needs `at` within `bytes`. A sequence cut off by the end is malformed: E2 82 alone has 2
    // bytes left of 3 and gives 0.
    if (bytes.size() - at < length)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(bytes[at + i])))
            return 0;
    }
    return length;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; (at = asciiRunEnd(bytes, at)) < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

SourceDecoding sourceDecodingOf(std::string_view bytes) {
    const std::size_t mark = bytes.starts_with(utf8ByteOrderMark) ? utf8ByteOrderMark.size() : 0;
    if (isValidUtf8(bytes.substr(mark)))
        return {SourceDecoding::Charset::Utf8, mark};
    // Nothing is skipped here, even if a mark was found, since its bytes count as characters.
    return {SourceDecoding::Charset::Windows1252, 0};
}

void appendAsUtf8(std::string& out, std::string_view piece, SourceDecoding::Charset charset) {
    if (charset == SourceDecoding::Charset::Utf8)
        out += piece;
    else
        appendWindows1252AsUtf8(out, piece);
}

std::string sourceTextAsUtf8(std::string_view bytes) {
    const SourceDecoding decoding = sourceDecodingOf(bytes);
    std::string text;
    appendAsUtf8(text, bytes.substr(decoding.skipped), decoding.charset);
    return text;
}

} // namespace quelltruhe
