#pragma once
// Dates as the backup folder names spell them.

#include <string>
#include <string_view>

namespace quelltruhe {

// A local wall-clock time, to the second; month and day count from 1.
struct Moment {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

Moment currentMoment();

// `mask` with each token after a "%" replaced, tokens matched in any letter case and tried in
// this order: "yyyy" four-digit year, "yy" its last two digits, "mm" month, "dd" day, "hh" hour
// (00-23), "ii" minute, "ss" second, the two-digit ones zero-padded. A "%" that starts no token
// stays, as every other character does.
std::string formatDate(std::string_view mask, const Moment& moment);

} // namespace quelltruhe
