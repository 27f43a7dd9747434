#pragma once
// A source page read into what the view paints: the characters of its `pre` element as lines,
// the spans over them as style runs, and the styles of its style sheet. Compact on purpose: two
// bytes per character, eight per styled run, four per line.

#include "ui/pageview/PageStyles.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace quelltruhe {

// Characters [begin, begin + length()) in style number style(); runs never overlap and are
// ordered by position.
class StyleRun {
  public:
    static constexpr unsigned STYLE_BITS = 4;
    static constexpr std::uint32_t MAX_LENGTH = (std::uint32_t{1} << (32 - STYLE_BITS)) - 1;
    static_assert(PageStyles::MAX_STYLES <= 1U << STYLE_BITS);

    StyleRun() = default;
    StyleRun(std::uint32_t begin, std::uint32_t length, unsigned style)
        : m_begin(begin), m_lengthAndStyle(length << STYLE_BITS | style) {}
    std::uint32_t begin() const { return m_begin; }
    std::uint32_t end() const { return m_begin + length(); }
    std::uint32_t length() const { return m_lengthAndStyle >> STYLE_BITS; }
    unsigned style() const { return m_lengthAndStyle & ((1U << STYLE_BITS) - 1); }

  private:
    std::uint32_t m_begin = 0;
    std::uint32_t m_lengthAndStyle = 0;
};

class PageModel {
  public:
    int lineCount() const { return int(m_lineStarts.size()) - 1; }
    // The characters of line `line` (0-based); empty beyond lineCount().
    QStringView line(int line) const;
    int longestLine() const { return m_longestLine; }
    // The runs that overlap characters [from, to) of line `line`, as a range of indexes.
    std::pair<std::size_t, std::size_t> runsOver(int line, int from, int to) const;
    const StyleRun& run(std::size_t index) const { return m_runs[index]; }
    std::uint32_t lineStart(int line) const { return m_lineStarts[std::size_t(line)]; }

    const std::vector<TextStyle>& styles() const { return m_styles; }
    // The text of the page's `title` element.
    const QString& title() const { return m_title; }
    // The page background; invalid for a page without one.
    QColor background() const { return m_background; }

    struct FreeCharacters {
        void operator()(char16_t* characters) const;
    };

  private:
    friend class PageReader;

    std::unique_ptr<char16_t, FreeCharacters> m_characters;
    std::vector<std::uint32_t> m_lineStarts{0};
    std::vector<StyleRun> m_runs;
    std::vector<TextStyle> m_styles{TextStyle{}};
    QColor m_background;
    QString m_title;
    int m_longestLine = 0;
};

} // namespace quelltruhe
