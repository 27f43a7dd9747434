#pragma once
// The HTML documents of the "Sourcecode" tab, built in memory; nothing is written to disk.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace quelltruhe {

class Vocabulary;

// The source page of the file at `path`: header with title and style sheet, one highlighted line
// per source line, closing lines. A file that cannot be read gives a page without source lines.
std::string buildSourcePage(const std::string& path, const Vocabulary& vocabulary);

// As above, for callers that must not pass on the page of a file that could not be read: returns
// false and sets `error` when the file could not be opened or read to its end (`page` then holds
// the lines read before). Otherwise `page` is what buildSourcePage returns.
[[nodiscard]] bool buildSourcePage(const std::string& path, const Vocabulary& vocabulary,
                                   std::string& page, std::error_code& error);

// Takes the next piece of a page; returns false to refuse it and every later one (a write that
// failed). The piece is valid only during the call.
using PageWriter = std::function<bool(std::string_view piece)>;

// The same page handed out in order, in pieces of a little over 64 KB (a piece holds whole
// source lines, so one long line gives a long piece; the last piece may be short), so that a
// page of any size can be written without being held: the memory taken is bounded by the
// longest line, not by the page.
// Returns false when the file could not be opened or read to its end, with `error` set (the
// pieces of the lines read before have been handed out, and then the closing lines), or when
// `write` refused a piece (`error` is then clear, and nothing more is handed out).
[[nodiscard]] bool writeSourcePage(const std::string& path, const Vocabulary& vocabulary,
                                   const PageWriter& write, std::error_code& error);

// What the page of a file of `fileSize` bytes most likely takes at most: one guess that saves
// regrowing it.
std::size_t expectedPageSize(std::size_t fileSize);

// The page shown right after start-up.
std::string buildBlankPage();

// The page title: the file name without its last dot and extension, with "&", "<" and ">"
// escaped as in the page's source lines.
std::string pageTitle(const std::string& path);

} // namespace quelltruhe
