/*
 * Pins down the edge cases of the text primitives, mostly in tables of input and expected result.
 * Positions and field numbers count from 1, a search that finds nothing gives 0, and values out of
 * range are clamped or give an empty text instead of failing. Text is handled as bytes, with
 * letter case taken from Windows-1252.
 */
#include "highlight/Text.h"

#include <gtest/gtest.h>
#include <string>

namespace quelltruhe {
namespace {

struct MidCase {
    Position start;
    Position count;
    std::string expected;
};

// A start below 1 becomes 1 and the count then applies in full: -3 with 4 gives "abcd", not the
// empty text that counting from -3 would give. A start of 7 is past the six characters and gives
// nothing.
TEST(Text, MidTextClampsStartAndCount) {
    const MidCase cases[] = {
        {0, 3, "abc"}, {-3, 4, "abcd"}, // positions before the start do not use up the count
        {7, 1, ""},    {6, 1, "f"},     {2, 10, "bcdef"}, {2, -1, ""}, {3, 0, ""},
    };
    for (const MidCase& c : cases)
        EXPECT_EQ(midText("abcdef", c.start, c.count), c.expected) << c.start << ", " << c.count;
    EXPECT_EQ(midText("", 1, 1), "");
}

TEST(Text, LeftTextClampsCount) {
    EXPECT_EQ(leftText("abc", -2), "");
    EXPECT_EQ(leftText("abc", 0), "");
    EXPECT_EQ(leftText("abc", 2), "ab");
    EXPECT_EQ(leftText("abc", 5), "abc");
    EXPECT_EQ(leftText("", -2), "");
}

// Positions below 1 insert at the front; one past the length, here 4, appends.
TEST(Text, InsertTextPlacesBeforeThePosition) {
    const struct {
        Position position;
        std::string expected;
    } cases[] = {{-1, "Xabc"}, {0, "Xabc"}, {1, "Xabc"}, {2, "aXbc"}, {4, "abcX"}};
    for (const auto& c : cases)
        EXPECT_EQ(insertText("abc", "X", c.position), c.expected) << c.position;
    EXPECT_EQ(insertText("", "X", 1), "X");
}

// The result counts from the beginning of the text, not from the start of the search: "bc" from 3
// misses the one at 2 and gives 5. An empty needle is not found anywhere.
TEST(Text, FindTextFromAStart) {
    const struct {
        std::string text;
        std::string needle;
        Position start;
        Position expected;
    } cases[] = {
        {"abcabc", "bc", 3, 5}, {"abcabc", "bc", 2, 2},
        {"abc", "a", -5, 1},    {"abc", "c", 4, 0}, // start past the end
        {"abc", "c", 3, 3},     {"abc", "", 1, 0},
        {"", "a", 1, 0},        {"abc", "cd", 1, 0}, // a needle may not run past the end
        {"abc", "abc", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findText(c.text, c.needle, c.start), c.expected)
            << '"' << c.needle << "\" in \"" << c.text << "\" from " << c.start;
}

// Matches are taken from the left, so "aaa" with "aa" replaced by "b" leaves the third "a" over
// and gives "ba".
TEST(Text, ReplaceAllScansOnlyTheInput) {
    const struct {
        std::string text;
        std::string find;
        std::string replacement;
        std::string expected;
    } cases[] = {
        {"a&b<c", "&", "&amp;", "a&amp;b<c"},
        {"aaa", "a", "aa", "aaaaaa"}, // what was emitted is not scanned again
        {"aaa", "aa", "b", "ba"},     // occurrences do not overlap
        {"ABC", "b", "x", "ABC"},
        {"abc", "", "x", "abc"},
        {"", "a", "x", ""},
        {"\"q\"", "\"", "&quot;", "&quot;q&quot;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.find, c.replacement), c.expected) << c.text;
}

// Two separators in a row enclose an empty field. With an empty separator the whole text is field
// 1.
TEST(Text, FieldOfSplitsAtTheFirstSeparatorCharacter) {
    const struct {
        std::string text;
        Position index;
        std::string separator;
        std::string expected;
    } cases[] = {
        {"+#-#*", 2, "#", "-"}, {"+#-#*", 3, "#", "*"},    {"+#-#*", 1, "#", "+"},
        {"a##b", 2, "#", ""},   {"a#b", 3, "#", ""},       {"a#b", 0, "#", ""},
        {"a#b", -1, "#", ""},   {"a.b#c", 1, "#.", "a.b"}, // only the first character delimits
        {"a#b", 1, "", "a#b"},  {"a#b", 2, "", ""},        {"", 1, "#", ""},
        {"a#", 2, "#", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldOf(c.text, c.index, c.separator), c.expected)
            << c.text << " field " << c.index;
    // The last field has no separator after it and must still be found.
    EXPECT_EQ(fieldOf("+#-#*#/#(#)#,#|#.#=#!#&# #%#;", 15, "#"), ";");
}

// The distance from capital to small letter varies: C0 becomes E0, but 8A becomes 9A and 9F
// becomes FF. D7, the multiplication sign, lies among the capitals and must stay, so adding 20 hex
// to that whole range would be wrong.
TEST(Text, LowerTextFollowsWindows1252) {
    EXPECT_EQ(lowerText("EndIf"), "endif");
    EXPECT_EQ(lowerText("09_$#az"), "09_$#az");
    // The code page's capitals, and bytes that look alike but are not capitals.
    EXPECT_EQ(lowerText("\xC0\xC4\xD6\xDE\x8A\x8C\x8E\x9F"), "\xE0\xE4\xF6\xFE\x9A\x9C\x9E\xFF");
    EXPECT_EQ(lowerText("\xD7\xDF\xE4\xFF\x80\xBF"), "\xD7\xDF\xE4\xFF\x80\xBF");
}

TEST(Text, TextEqualsIsExact) {
    EXPECT_FALSE(textEquals("EndIf", "endif"));
    EXPECT_TRUE(textEquals("endif", "endif"));
    EXPECT_TRUE(textEquals(std::string(), ""));
    EXPECT_FALSE(textEquals("a", "a "));
}

// Quotes around a path are dropped, and a path that ends in a separator has no name.
TEST(Text, FileNamePartAfterTheLastSeparator) {
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"Archiv\\Test.pb", "Test.pb"},
        {"C:/dir/file.pbi", "file.pbi"},
        {"Archiv/sub\\x.pb", "x.pb"}, // both separators count, wherever they stand
        {"file", "file"},
        {"C:\\dir\\", ""},
        {"\"C:\\dir\\x.pb\"", "x.pb"},
        {"\"x.pb\"", "x.pb"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNamePart(c.path), c.expected) << c.path;
}

// The case of the extension is kept. A name that begins with its sole dot, such as ".pb", counts
// as all extension.
TEST(Text, ExtensionPartAfterTheLastDotOfTheName) {
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"Test.pb", "pb"}, {"Test.PB", "PB"},  {"x.tar.gz", "gz"},       {"README", ""},
        {"name.", ""},     {"C:\\a.b\\c", ""}, // a dot in a folder name never counts
        {"a.b/c", ""},     {".pb", "pb"},      {"\"C:\\x.pbi\"", "pbi"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionPart(c.path), c.expected) << c.path;
}

} // namespace
} // namespace quelltruhe
