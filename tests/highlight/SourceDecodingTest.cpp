#include "highlight/SourceDecoding.h"

#include "highlight/Windows1252.h"

#include <gtest/gtest.h>

namespace quelltruhe {
namespace {

struct DecodingCase {
    std::string bytes;
    bool validUtf8;
    std::string text; // sourceTextAsUtf8
};

class SourceDecodingOf : public testing::TestWithParam<DecodingCase> {};

TEST_P(SourceDecodingOf, DecidesAsTheWindowDoes) {
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().validUtf8);
    EXPECT_EQ(sourceTextAsUtf8(GetParam().bytes), GetParam().text);
}

const DecodingCase decodingCases[] = {
    {"", true, ""},
    {"Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC \xF0\x9F\x98\x80",
     true,
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
    // The mark is dropped; a second one is a character of the text.
    {"\xEF\xBB\xBF\xEF\xBB\xBFx", true, "\xEF\xBB\xBFx"},
    {"Gr\xFC\xDF"
     "e",
     false,
     "Gr\xC3\xBC\xC3\x9F"
     "e"},
    // The euro sign and an unassigned byte, which stands for the control character U+0081.
    {"\x80\x81", false, "\xE2\x82\xAC\xC2\x81"},
    // Not UTF-8 after a mark: the mark is Windows-1252 too.
    {"\xEF\xBB\xBF\xFC", false, "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBC"},
    // Ill-formed: an overlong "/", a surrogate, beyond U+10FFFF, a sequence cut short.
    {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
    {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    {"a\xC3", false, "a\xC3\x83"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SourceDecodingOf, testing::ValuesIn(decodingCases));

// Every byte decodes, and to the character of the window's table.
TEST(Windows1252, EveryByteHasItsCharacter) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string utf8 = windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        ASSERT_TRUE(isValidUtf8(utf8)) << byte;
        char32_t decoded = 0;
        const auto lead = static_cast<unsigned char>(utf8[0]);
        if (utf8.size() == 1)
            decoded = lead;
        else if (utf8.size() == 2)
            decoded = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[1]) & 0x3Fu);
        else
            decoded = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6 |
                      (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
        EXPECT_EQ(decoded, windows1252Character(static_cast<unsigned char>(byte))) << byte;
    }
}

} // namespace
} // namespace quelltruhe
