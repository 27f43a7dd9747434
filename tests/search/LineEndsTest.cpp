// Counting line ends by the line reader's rules, also where a CR LF straddles sixteen bytes.

#include "search/LineEnds.h"

#include "highlight/LineReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quelltruhe {
namespace {

using namespace std::string_literals;

// The text with room for the sixteen bytes that the count may read past its end.
std::size_t count(const std::string& text, std::size_t from, std::size_t to) {
    const std::string padded = text + std::string(16, '\0');
    return countLineEnds(std::string_view(padded).substr(0, text.size()), from, to);
}

TEST(LineEnds, CountsEachRuleOnce) {
    const std::string a15(15, 'a');
    const struct {
        std::string text;
        std::size_t expected;
    } cases[] = {
        {"", 0},
        {"a\r\nb\rc\nd\0e"s, 4},
        {"\n\r", 2},                                         // LF CR is two
        {a15 + "\r\n" + a15, 1},                             // CR LF across a block
        {a15 + "\r" + a15 + "\n" + a15 + "\0"s + a15, 3},    // each alone, in three blocks
        {std::string(40, '\r') + std::string(40, '\n'), 79}, // one pair among them
    };
    for (const auto& c : cases)
        EXPECT_EQ(count(c.text, 0, c.text.size()), c.expected) << c.text.size();
}

TEST(LineEnds, CountsTheCrOfAPairAtTheEndOfTheRange) {
    const std::string text = std::string(31, 'a') + "\r\n" + "b";
    EXPECT_EQ(count(text, 0, 32), 1u);
    EXPECT_EQ(count(text, 0, 33), 1u);
    EXPECT_EQ(count(text, 32, 34), 1u); // the LF alone, without its CR in the range
}

// Every count from the start agrees with the number of lines the line reader gives.
TEST(LineEnds, AgreesWithTheLineReader) {
    std::mt19937 random(7);
    const std::string alphabet = "ab\r\n\0"s;
    const TempFolder folder;
    for (int round = 0; round < 200; ++round) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, 100)(random), 'a');
        for (char& c : text)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
        const std::size_t lines = readLines(folder.write("t", text)).size();
        // Lines = line ends, plus one for a last line without its end.
        const bool openLast =
            !text.empty() && alphabet.substr(2).find(text.back()) == std::string::npos;
        EXPECT_EQ(count(text, 0, text.size()) + (openLast ? 1 : 0), lines) << round;
    }
}

} // namespace
} // namespace quelltruhe
