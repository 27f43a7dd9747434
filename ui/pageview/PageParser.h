#pragma once
// Reads a source page (the fixed form the page builder writes: a style sheet, one `pre` element
// with `span` elements of a class and the entities "&amp;", "&lt;", "&gt;" and "&quot;") into a
// PageModel. The page's bytes are UTF-8 when they are valid UTF-8 as a whole, else Windows-1252,
// as the text codec decides. A byte-order mark at the start of the first line is not a character
// of the page's text, nor is the indentation of the closing tag on a line of its own, nor the
// break before it: the text is the source's lines, not one more.

#include "ui/pageview/PageModel.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace quelltruhe {

class PageParser {
  public:
    // Asked now and then while a page is read, from any of the reading threads; true stops it.
    using StopRequested = std::function<bool()>;

    // Reads `page` in `pieces` stretches at once, one thread each; 0 chooses by size and cores.
    // Gives null when `stopped` stopped it: reading a large page takes long enough that a page
    // no longer wanted must not hold up the next.
    static std::unique_ptr<PageModel> parse(std::string_view page, std::size_t pieces = 0,
                                            const StopRequested& stopped = {});
};

} // namespace quelltruhe
