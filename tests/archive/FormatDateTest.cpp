/*
 * Checks how a date mask is filled in from a moment, with a table of masks, years that need
 * padding, and a comparison of currentMoment() with the C library's local clock.
 */
#include "archive/FormatDate.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace quelltruhe {
namespace {

TEST(FormatDate, FillsEveryToken) {
    // All six values differ, so a mixed-up token shows, and those below ten show whether the zero
    // in front is written.
    const Moment moment{2010, 8, 9, 7, 5, 3};
    const struct {
        const char* mask;
        const char* text;
    } cases[] = {
        {"%dd-%mm-%yyyy %hh-%ii", "09-08-2010 07-05"}, // the backup folder's mask
        {"%yyyy", "2010"},
        {"%yy", "10"},
        {"%mm", "08"},
        {"%dd", "09"},
        {"%hh", "07"},
        {"%ii", "05"},
        {"%ss", "03"},
        {"%YYYY/%Mm/%dD %HH:%iI:%SS", "2010/08/09 07:05:03"}, // any letter case
        {"%yyy", "10y"},                                      // "yyyy" first, then "yy"
        {"%yyyyy", "2010y"},
        {"100%", "100%"}, // a "%" that starts no token stays
        {"%x%", "%x%"},
        {"%%dd", "%09"},
        {"yyyy dd", "yyyy dd"}, // tokens count only after a "%"
        {"%d", "%d"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(c.mask, moment), c.text) << c.mask;
}

TEST(FormatDate, PadsSmallYears) {
    // The year 987 is padded to four digits for "%yyyy", while "%yy" takes its last two, 87.
    EXPECT_EQ(formatDate("%yyyy %yy", Moment{987, 1, 1, 0, 0, 0}), "0987 87");
    EXPECT_EQ(formatDate("%yy", Moment{2005, 1, 1, 0, 0, 0}), "05");
}

std::string clockText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H-%M-%S", &local);
    return text;
}

TEST(FormatDate, CurrentMomentIsTheLocalClock) {
    // The second may change during the test, so the moment is read between two clock readings and
    // may equal either.
    const std::string before = clockText();
    const std::string text = formatDate("%dd-%mm-%yyyy %hh-%ii-%ss", currentMoment());
    const std::string after = clockText();
    EXPECT_TRUE(text == before || text == after)
        << text << " read between " << before << " and " << after;
}

} // namespace
} // namespace quelltruhe
