/*
 * Walks the bytes from front to back, skipping ASCII runs and measuring each other sequence by its
 * lead byte. A length of 0 means a malformed sequence and ends the walk with false. Empty input is
 * valid.
 */
#include "ui/pageview/Utf8Check.h"

#include <cstdint>
#include <cstring>

namespace quelltruhe {
namespace {

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

// The first byte at or after `at` that is not ASCII; pages are mostly ASCII, so eight at a time.
std::size_t skipAscii(std::string_view bytes, std::size_t at) {
    while (at + 8 <= bytes.size()) {
        std::uint64_t word;
        // The copy allows any alignment, and byte order does not matter to a mask that is alike in
        // each byte.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if ((word & HIGH_BITS) != 0) {
            break;
        }
        at += 8;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) {
        ++at;
    }
    return at;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Below A0, E0 would spell a character that fits two bytes; above 9F, ED gives surrogates,
        // as ED A0 80 is U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 with less than 90 would be overlong, and F4 90 80 80 would be U+110000.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so that a sequence cut off at the end is not read beyond it.
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t at = skipAscii(bytes, 0);
    while (at < bytes.size()) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length == 0) {
            return false;
        }
        at = skipAscii(bytes, at + length);
    }
    return true;
}

} // namespace quelltruhe
