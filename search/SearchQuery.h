#pragma once
// What the user searches for, and its compiled form that finds the matches in one text.

#include "search/LiteralMatcher.h"
#include "search/SourceText.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace quelltruhe {

struct SearchQuery {
    std::string text; // UTF-8
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false; // RE2 syntax
    bool namesOnly = false;         // the query against file names, not contents
};

// Where the matches of one text lie: byte ranges of `text`, whose characters are in `encoding`.
// `text` is the searched text itself or a UTF-8 copy of it that the scratch space holds.
struct TextMatches {
    std::string_view text;
    SourceEncoding encoding = SourceEncoding::Utf8;
    std::span<const ByteRange> ranges;
};

// Buffers a search thread reuses from text to text; the matches that find() gives are here.
struct MatchScratch {
    std::string utf8;
    std::string lines;
    std::string name;
    std::vector<ByteRange> ranges;
};

// No limit on the matches a search gives.
inline constexpr std::size_t noMatchLimit = SIZE_MAX;

class CompiledQuery {
  public:
    // An empty query is valid and matches nothing; an invalid regular expression gives a query
    // whose error() says why.
    [[nodiscard]] static CompiledQuery compile(const SearchQuery& query);

    CompiledQuery(CompiledQuery&&) noexcept;
    CompiledQuery& operator=(CompiledQuery&&) noexcept;
    ~CompiledQuery();

    bool valid() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const SearchQuery& query() const { return m_query; }
    // The expression may name the text's beginning or end ("\A", "\z", or "^" and "$" with
    // multi-line turned off), so that a part of a text searched on its own could give other
    // matches than the whole. Told by the pattern's letters: now and then a pattern that names
    // neither is taken for one.
    bool namesTextEnds() const { return m_namesTextEnds; }

    // The matches in `text`, a text in `encoding` whose lines end as the line reader's do
    // (CR LF, LF, CR, zero byte), in order, not overlapping, the first `limit` of them; none
    // crosses a line end. `text` must be followed by linePadding readable bytes.
    TextMatches find(std::string_view text, SourceEncoding encoding, MatchScratch& scratch,
                     std::size_t limit = noMatchLimit) const;

  private:
    CompiledQuery() = default;

    void findLiteral(std::string_view text, SourceEncoding encoding, std::size_t limit,
                     std::vector<ByteRange>& ranges) const;
    void findRegularExpression(std::string_view text, std::string& lines, std::size_t limit,
                               std::vector<ByteRange>& ranges) const;
    bool boundedAsWord(std::string_view text, SourceEncoding encoding,
                       const ByteRange& range) const;

    SearchQuery m_query;
    std::string m_error;
    std::vector<LiteralMatcher> m_literals; // by SourceEncoding
    std::unique_ptr<re2::RE2> m_expression;
    bool m_namesTextEnds = false;
};

} // namespace quelltruhe
