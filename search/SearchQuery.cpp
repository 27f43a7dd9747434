/*
 * Turns a query into matchers and runs them over a text, giving matches as byte ranges in
 * ascending order. compile prepares either one literal matcher per encoding or one RE2 expression,
 * and find chooses by whether the expression is set. Literals are searched in the text's own
 * encoding, while expressions run on UTF-8, with Windows-1252 converted first. Both paths step
 * through the text from match to match, apply the whole-word test and stop at the limit. The
 * working buffers belong to the caller's MatchScratch and are overwritten by the next find.
 */
#include "search/SearchQuery.h"

#include "highlight/LinePadding.h"
#include "search/Characters.h"

#include <algorithm>
#include <re2/re2.h>

namespace quelltruhe {

namespace {

// Decodes by the charset that sourceDecodingOf finds for the text, and leaves out the leading
// bytes it says to skip.
std::u32string decodeUtf8(std::string_view text) {
    const SourceDecoding source = sourceDecodingOf(text);
    text.remove_prefix(source.skipped);
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter c = decodeAt(text, at, source.charset);
        characters += c.character;
        at += c.length;
    }
    return characters;
}

// The length of the character at `at`, so that an empty match moves on by a whole character.
std::size_t characterLength(std::string_view text, std::size_t at, SourceEncoding encoding) {
    // At the text's end the 1 moves the position past the size, which ends the loop in
    // findRegularExpression after an empty match there.
    return at < text.size() ? decodeAt(text, at, encoding).length : 1;
}

// Whether a flag group, "(?-m)" or "(?s-im:...)" say, turns multi-line off: "^" and "$" then
// stand for the text's ends.
bool turnsMultiLineOff(std::string_view pattern) {
    // Only an 'm' after the minus counts: "(?s-im:" gives true, "(?m-s)" gives false.
    for (std::size_t at = 0; (at = pattern.find("(?", at)) != std::string_view::npos;) {
        bool negated = false;
        for (at += 2; at < pattern.size() && pattern[at] != ')' && pattern[at] != ':'; ++at) {
            if (pattern[at] == '-')
                negated = true;
            else if (pattern[at] == 'm' && negated)
                return true;
        }
    }
    return false;
}

} // namespace

CompiledQuery::CompiledQuery(CompiledQuery&&) noexcept = default;
CompiledQuery& CompiledQuery::operator=(CompiledQuery&&) noexcept = default;
CompiledQuery::~CompiledQuery() = default;

CompiledQuery CompiledQuery::compile(const SearchQuery& query) {
    CompiledQuery compiled;
    compiled.m_query = query;
    if (!query.regularExpression) {
        const std::u32string needle = decodeUtf8(query.text);
        // findLiteral uses the encoding's numeric value as the index, so this order must agree
        // with the values of SourceEncoding.
        for (const SourceEncoding encoding : {SourceEncoding::Utf8, SourceEncoding::Windows1252})
            compiled.m_literals.emplace_back(needle, query.matchCase, encoding);
        return compiled;
    }
    RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(query.matchCase);
    // Lines are searched as one text; no match may run over a line end, and "^" and "$" stand
    // for the ends of lines.
    options.set_never_nl(true);
    auto expression = std::make_unique<RE2>("(?m)" + query.text, options);
    if (!expression->ok()) {
        // The reason without the "(?m)" the pattern was given here.
        const RE2 plain(query.text, options);
        // When the plain pattern compiles and only the prefixed one fails, the latter's reason is
        // used. The message is not left empty on failure.
        compiled.m_error = plain.ok() ? expression->error() : plain.error();
        if (compiled.m_error.empty())
            compiled.m_error = "invalid regular expression";
        return compiled;
    }
    compiled.m_expression = std::move(expression);
    const std::string_view pattern = query.text;
    // These constructs refer to the ends of the text handed to find, so their matches change when
    // a file is searched in pieces rather than whole.
    compiled.m_namesTextEnds = pattern.find("\\A") != std::string_view::npos ||
                               pattern.find("\\z") != std::string_view::npos ||
                               turnsMultiLineOff(pattern);
    return compiled;
}

TextMatches CompiledQuery::find(std::string_view text, SourceEncoding encoding,
                                MatchScratch& scratch, std::size_t limit) const {
    scratch.ranges.clear();
    if (!valid() || m_query.text.empty() || limit == 0)
        return {text, encoding, {}};
    if (!m_expression) {
        findLiteral(text, encoding, limit, scratch.ranges);
        return {text, encoding, scratch.ranges};
    }
    // The ranges then count bytes of the returned UTF-8 text, not of the input: in "é=1" the "="
    // moves from 1 to 2. The view is taken after the padding is appended, since appending may move
    // the buffer, and it leaves the padding out.
    if (encoding == SourceEncoding::Windows1252) {
        scratch.utf8.clear();
        appendAsUtf8(scratch.utf8, text, encoding);
        const std::size_t size = scratch.utf8.size();
        scratch.utf8.append(linePadding, '\0');
        text = std::string_view(scratch.utf8).substr(0, size);
    }
    findRegularExpression(text, scratch.lines, limit, scratch.ranges);
    return {text, SourceEncoding::Utf8, scratch.ranges};
}

void CompiledQuery::findLiteral(std::string_view text, SourceEncoding encoding, std::size_t limit,
                                std::vector<ByteRange>& ranges) const {
    const LiteralMatcher& literal = m_literals[static_cast<std::size_t>(encoding)];
    for (std::size_t from = 0; ranges.size() < limit;) {
        const std::optional<ByteRange> range = literal.find(text, from);
        if (!range)
            return;
        // A rejected match is left by one character, not skipped whole, because a good one may
        // overlap it. For "a a" in "xa a a", the match at 1 fails on the "x"; going on from 2
        // finds the one at 3, which going on from its end, 4, would miss.
        if (m_query.wholeWord && !boundedAsWord(text, encoding, *range)) {
            from = range->begin + characterLength(text, range->begin, encoding);
            continue;
        }
        ranges.push_back(*range);
        from = range->end;
    }
}

void CompiledQuery::findRegularExpression(std::string_view original, std::string& lines,
                                          std::size_t limit, std::vector<ByteRange>& ranges) const {
    // RE2 knows LF as the only line end: every CR and zero byte becomes one, and an empty match
    // between the two bytes of a CR LF, or after the last line end, is no match on a line.
    lines.assign(original);
    std::replace_if(
        lines.begin(), lines.end(), [](char c) { return c == '\r' || c == '\0'; }, '\n');
    // For "$" in "a\r\nb", RE2 sees "a\n\nb" and matches at 1, 2 and 4. Position 2 lies between CR
    // and LF and is dropped, which leaves one match per line. An empty text has no line, so
    // position 0 is refused there.
    const auto insideLineEnd = [&](std::size_t at) {
        if (at == original.size())
            return at == 0 || original[at - 1] == '\n' || original[at - 1] == '\r' ||
                   original[at - 1] == '\0';
        return at > 0 && original[at - 1] == '\r' && original[at] == '\n';
    };
    const re2::StringPiece text(lines);
    for (std::size_t from = 0; from <= lines.size() && ranges.size() < limit;) {
        re2::StringPiece found;
        // The whole text is passed with a start position instead of being cut at `from`, so that
        // "^" and "\b" still see the character before: "^a" matches once in "aa", not twice.
        if (!m_expression->Match(text, from, lines.size(), RE2::UNANCHORED, &found, 1))
            return;
        const auto begin = static_cast<std::size_t>(found.data() - lines.data());
        const ByteRange range{begin, begin + found.size()};
        const bool empty = range.begin == range.end;
        const bool accepted =
            (!empty || !insideLineEnd(range.begin)) &&
            (!m_query.wholeWord || boundedAsWord(original, SourceEncoding::Utf8, range));
        if (accepted)
            ranges.push_back(range);
        // An empty or rejected match must advance by at least one character, or the same match
        // would be found again without end.
        from = accepted && !empty
                   ? range.end
                   : range.begin + characterLength(original, range.begin, SourceEncoding::Utf8);
    }
}

// Looks at the neighbours of the range, not at its own characters; the text's ends count as
// boundaries. "Name" is no whole word in "Name$", as "$" is a word character, and neither is "+"
// in "a+b".
bool CompiledQuery::boundedAsWord(std::string_view text, SourceEncoding encoding,
                                  const ByteRange& range) const {
    if (range.begin > 0 && isWordCharacter(decodeBefore(text, range.begin, encoding).character))
        return false;
    return range.end >= text.size() ||
           !isWordCharacter(decodeAt(text, range.end, encoding).character);
}

} // namespace quelltruhe
