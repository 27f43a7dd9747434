#pragma once
// Finding a literal text in the bytes of one encoding, with or without letter case, without
// decoding the bytes: a vectorised scan looks for the bytes that the needle's forms must have at
// two fixed distances, and only those places are decoded and compared.

#include "search/SourceText.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelltruhe {

struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class LiteralMatcher {
  public:
    // `needle` must not be empty; a needle with a line end (CR, LF, zero) never matches, and so
    // does one with a character that `encoding` cannot hold in any of its case forms.
    LiteralMatcher(std::u32string_view needle, bool matchCase, SourceEncoding encoding);

    // The first match that begins at or after `from` in `text`, a valid text in the encoding.
    std::optional<ByteRange> find(std::string_view text, std::size_t from) const;

  private:
    // At most this many distinct bytes at one place of the filter; more than that (no letter has
    // so many forms) and the filter there takes any byte.
    static constexpr std::size_t maxSetSize = 8;

    struct ByteSet {
        std::array<unsigned char, maxSetSize> bytes{};
        std::size_t size = 0;
        bool any = false;

        void add(unsigned char byte);
        bool contains(unsigned char byte) const;
    };

    void chooseAnchor(const std::vector<std::vector<std::string>>& forms);
    bool sameCharacter(char32_t found, std::size_t index) const;
    std::optional<ByteRange> verify(std::string_view text, std::size_t at, std::size_t from) const;
    std::optional<ByteRange> scanTail(std::string_view text, std::size_t at,
                                      std::size_t from) const;

    std::u32string m_needle; // folded unless m_matchCase
    bool m_matchCase;
    SourceEncoding m_encoding;
    bool m_impossible = false;
    // The filter: the character m_anchor begins with a byte of m_first, and m_lastOffset bytes
    // later stands a byte of m_last (the end of a run of characters whose forms are all as long).
    std::size_t m_anchor = 0;
    std::size_t m_lastOffset = 0;
    ByteSet m_first;
    ByteSet m_last;
};

} // namespace quelltruhe
