/*
 * Implements 1-based text operations on top of the 0-based string_view. Arguments are clamped or
 * answered early before two small helpers convert them to unsigned offsets, because a zero
 * position or a negative count would wrap to a huge value there. Lower-casing goes through a table
 * built at compile time, and the path functions share one rule for cutting at a double quote.
 */
#include "highlight/Text.h"

#include <array>

namespace quelltruhe {

namespace {

constexpr std::string::size_type index(Position position) {
    return static_cast<std::string::size_type>(position - 1);
}

constexpr std::string::size_type size(Position count) {
    return static_cast<std::string::size_type>(count);
}

constexpr bool isFolderSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

// Stands outside the unnamed namespaces because the inline lowerChar in the header reads it from
// other translation units; the extern declaration there gives this constant external linkage.
constexpr std::array<char, 256> lowerCaseTable = [] {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        int lower = byte;
        // Small letters lie 0x20 above their capitals: 0xC4 becomes 0xE4. 0xD7 is the
        // multiplication sign, which would otherwise turn into the division sign 0xF7.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
            lower = byte + 0x20;
        else if (byte == 0x8A || byte == 0x8C || byte == 0x8E)
            lower = byte + 0x10;
        else if (byte == 0x9F)
            lower = 0xFF;
        table[static_cast<std::size_t>(byte)] = static_cast<char>(lower);
    }
    return table;
}();

namespace {

// The text up to the first double quote.
std::string_view untilQuote(std::string_view t) {
    return t.substr(0, t.find('"'));
}

} // namespace

Position textLength(std::string_view t) {
    return static_cast<Position>(t.size());
}

std::string midText(std::string_view t, Position start, Position count) {
    if (count < 0)
        count = 0;
    if (start < 1)
        start = 1;
    if (start > textLength(t))
        return {};
    // substr cuts a count that runs past the end, so start and count are never added and cannot
    // overflow. With "abc", start -1 and count 2 the result is "ab".
    return std::string(t.substr(index(start), size(count)));
}

std::string leftText(std::string_view t, Position count) {
    if (count <= 0)
        return {};
    return std::string(t.substr(0, size(count)));
}

std::string insertText(std::string_view t, std::string_view piece, Position position) {
    if (position < 1)
        position = 1;
    // No caller goes past the end; appending there is the gentlest reading.
    if (position > textLength(t) + 1)
        position = textLength(t) + 1;
    std::string result;
    result.reserve(t.size() + piece.size());
    // At length + 1 the offset equals the size, which substr still accepts; anything larger would
    // throw, hence the clamp above.
    result.append(t.substr(0, index(position)));
    result.append(piece);
    result.append(t.substr(index(position)));
    return result;
}

Position findText(std::string_view t, std::string_view needle, Position start) {
    if (t.empty() || needle.empty())
        return 0;
    if (start < 1)
        start = 1;
    if (start > textLength(t))
        return 0;
    const auto found = t.find(needle, index(start));
    // Adding 1 returns to positions from 1, which leaves 0 free to mean not found.
    return found == std::string_view::npos ? 0 : static_cast<Position>(found) + 1;
}

std::string replaceAll(std::string_view t, std::string_view find, std::string_view replacement) {
    if (find.empty())
        return std::string(t);
    std::string result;
    result.reserve(t.size());
    std::string_view::size_type from = 0;
    // The search resumes behind each match in the input, so replacements are not scanned again:
    // "aaa" with "aa" replaced by "a" gives "aa".
    for (auto found = t.find(find); found != std::string_view::npos; found = t.find(find, from)) {
        result.append(t.substr(from, found - from));
        result.append(replacement);
        from = found + find.size();
    }
    result.append(t.substr(from));
    return result;
}

std::string fieldOf(std::string_view t, Position index, std::string_view separator) {
    if (index < 1)
        return {};
    // Must come before the calls of front(), which is undefined on an empty view.
    if (separator.empty())
        return index == 1 ? std::string(t) : std::string();
    std::string_view::size_type fieldStart = 0;
    for (Position field = 1; field < index; ++field) {
        const auto delimiter = t.find(separator.front(), fieldStart);
        if (delimiter == std::string_view::npos)
            return {};
        // May equal the size when the text ends in a delimiter; the last field is then empty. For
        // "a;b" and index 2 it is 2, giving "b".
        fieldStart = delimiter + 1;
    }
    const auto fieldEnd = t.find(separator.front(), fieldStart);
    return std::string(t.substr(fieldStart, fieldEnd == std::string_view::npos
                                                ? std::string_view::npos
                                                : fieldEnd - fieldStart));
}

std::string lowerText(std::string_view t) {
    std::string result(t);
    for (char& c : result)
        c = lowerChar(c);
    return result;
}

bool textEquals(std::string_view a, std::string_view b) {
    return a == b;
}

std::string fileNamePart(std::string_view path) {
    // Without this skip a quoted name with no folder would be cut at its own opening quote and
    // come out empty.
    std::string_view::size_type start = path.starts_with('"') ? 1 : 0;
    const auto lastSeparator = path.find_last_of("\\/");
    if (lastSeparator != std::string_view::npos)
        start = lastSeparator + 1;
    return std::string(untilQuote(path.substr(start)));
}

std::string extensionPart(std::string_view path) {
    // Runs backwards, so a separator met before any dot ends the search: "dir.d/file" has no
    // extension. The decrement inside the test lets the unsigned index stop after 0.
    for (auto i = path.size(); i-- > 0;) {
        if (isFolderSeparator(path[i]))
            return {};
        if (path[i] == '.')
            return std::string(untilQuote(path.substr(i + 1)));
    }
    return {};
}

} // namespace quelltruhe
