#pragma once
// Reads a source page (the fixed form the page builder writes: a style sheet, one `pre` element
// with `span` elements of a class and the entities "&amp;", "&lt;", "&gt;" and "&quot;") into a
// PageModel. The page's bytes are UTF-8 when they are valid UTF-8 as a whole, else Windows-1252,
// as the text codec decides. A byte-order mark at the start of the first line is not a character
// of the page's text.

#include "ui/pageview/PageModel.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

namespace quelltruhe {

struct ParseLimits {
    // Bytes of the `pre` element read before stopping: the model is then a beginning of the
    // page, incomplete, and counts the lines still unread as painted lines.
    std::size_t contentBytes = std::numeric_limits<std::size_t>::max();
    // Asked now and then; true abandons the reading (the result is then null).
    std::function<bool()> cancelled;
};

class PageParser {
  public:
    static std::unique_ptr<PageModel> parse(std::string_view page, const ParseLimits& limits = {});
};

} // namespace quelltruhe
