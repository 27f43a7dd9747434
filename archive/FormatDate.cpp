/*
 * Fills a date mask from a moment passed in, so that one clock reading can serve several names.
 * The mask is scanned once from left to right, and inserted digits are not scanned again.
 */
#include "archive/FormatDate.h"

#include "highlight/Text.h"

#include <cstdio>
#include <ctime>

namespace quelltruhe {

Moment currentMoment() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

struct DateToken {
    std::string_view name;
    int value;
    int digits;
};

std::string padded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

} // namespace

std::string formatDate(std::string_view mask, const Moment& moment) {
    // "yyyy" must stand before "yy", or "%yyyy" would give "24yy" for 2024.
    const DateToken tokens[] = {
        {"yyyy", moment.year, 4}, {"yy", moment.year % 100, 2}, {"mm", moment.month, 2},
        {"dd", moment.day, 2},    {"hh", moment.hour, 2},       {"ii", moment.minute, 2},
        {"ss", moment.second, 2},
    };
    std::string text;
    std::size_t at = 0;
    while (at < mask.size()) {
        const DateToken* found = nullptr;
        if (mask[at] == '%') {
            for (const DateToken& token : tokens) {
                // substr stops at the end of the mask, so a final "%" yields an empty text that
                // matches no token.
                if (lowerText(mask.substr(at + 1, token.name.size())) == token.name) {
                    found = &token;
                    break;
                }
            }
        }
        if (found) {
            text += padded(found->value, found->digits);
            at += 1 + found->name.size();
        } else {
            text += mask[at++];
        }
    }
    return text;
}

} // namespace quelltruhe
