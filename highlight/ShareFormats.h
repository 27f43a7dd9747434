#pragma once
// A source in the forms in which users pass it on: forum code, a piece of HTML for mail and
// documents, a web page. The text is the source's characters as the window reads them (UTF-8, or
// Windows-1252 when not valid UTF-8; see SourceDecoding), written as UTF-8 without a byte-order
// mark, its lines (as readLines cuts them) joined by LF. Colours, faces and tab expansion are the
// page's (see PageSpans).

#include "highlight/PageSpans.h"

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quelltruhe {

class Vocabulary;

enum class ShareFormat {
    // The text with its tabs; what goes beside the HTML fragment for those who take only text.
    PlainText,
    // "[code]", LF, the plain text, LF, "[/code]", LF; nothing escaped.
    BBCode,
    // For forums whose [code] shows no colours, so without it: the text with every span in
    // "[color=#RRGGBB]" (keywords also in "[b]", strings in "[i]"), tabs expanded, LF at the end.
    // Each "[" of the text stands in a [color] of its own, so that no piece of code reads as a tag.
    ColouredBBCode,
    // One pre element with inline styles only, followed by LF.
    HtmlFragment,
    // A complete HTML5 document in UTF-8 headed by the source's name.
    WebPage,
};

// `bytes` in `format`; `name` (bytes of a file name, decoded as the text is) heads the web page.
std::string shareText(ShareFormat format, std::string_view bytes, std::string_view name,
                      const Vocabulary& vocabulary);

// A part of a text that the window shows, such as a selection.
struct ShareExcerpt {
    // The whole lines the part lies in, in UTF-8, joined by LF.
    std::string_view text;
    // Where the part begins and ends in `text`, in bytes.
    std::size_t begin = 0;
    std::size_t end = 0;
    // The first line of `text` is a source's first, after a byte-order mark: the page highlights
    // the mark with that line.
    bool afterMark = false;
};

// The part in `format`, as shareText gives a source: its characters exactly, coloured as the
// page colours its lines whole, so that a part of a word or of a string keeps its colour.
std::string shareExcerpt(ShareFormat format, const ShareExcerpt& excerpt, std::string_view name,
                         const Vocabulary& vocabulary);

// The file at `path` in `format`, headed by its file name. Returns false and sets `error` when it
// could not be opened or read to its end; `text` is then empty.
[[nodiscard]] bool shareFile(ShareFormat format, const std::string& path,
                             const Vocabulary& vocabulary, std::string& text,
                             std::error_code& error);

// The bytes of the file at `path`; false with `error` set when it could not be opened, is a folder
// or could not be read to its end.
[[nodiscard]] bool readSourceFile(const std::string& path, std::string& bytes,
                                  std::error_code& error);

// Calls `line` with each line of `bytes` as the page highlights it, span texts in UTF-8 (what the
// window draws when it prints), one line at a time, so that a large source is never held twice.
void forEachSharedLine(std::string_view bytes, const Vocabulary& vocabulary,
                       const std::function<void(const std::vector<PageSpan>&)>& line);

// How many lines forEachSharedLine gives, found without highlighting them.
std::size_t sharedLineCount(std::string_view bytes);

// A complete HTML5 document in the web page's style: `title` (UTF-8, not yet escaped) as its
// title and heading, then `body` (HTML).
std::string webDocument(std::string_view title, std::string_view body);

} // namespace quelltruhe
