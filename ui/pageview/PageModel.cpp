/*
 * Looks up lines and styled runs in a page that PageReader has filled in; a line ends where the
 * next one starts, line break excluded.
 */
#include "ui/pageview/PageModel.h"

#include <algorithm>
#include <cstdlib>

namespace quelltruhe {

// PageReader gets this room from std::malloc, so std::free has to release it.
void PageModel::FreeCharacters::operator()(char16_t* characters) const {
    std::free(characters);
}

QStringView PageModel::line(int line) const {
    if (line < 0 || line >= lineCount()) {
        return {};
    }
    const std::uint32_t begin = lineStart(line);
    return QStringView(m_characters.get() + begin, qsizetype(lineStart(line + 1) - begin));
}

std::pair<std::size_t, std::size_t> PageModel::runsOver(int line, int from, int to) const {
    if (line < 0 || line >= lineCount() || from >= to) {
        return {0, 0};
    }
    const std::uint32_t begin = lineStart(line) + std::uint32_t(from);
    const std::uint32_t end = lineStart(line) + std::uint32_t(to);
    // Ordered runs without overlap let both binary searches work: with runs [0, 4) and [4, 9),
    // characters [4, 6) give {1, 2}.
    const auto first = std::partition_point(
        m_runs.begin(), m_runs.end(), [begin](const StyleRun& r) { return r.end() <= begin; });
    const auto last = std::partition_point(first, m_runs.end(),
                                           [end](const StyleRun& r) { return r.begin() < end; });
    return {std::size_t(first - m_runs.begin()), std::size_t(last - m_runs.begin())};
}

} // namespace quelltruhe
