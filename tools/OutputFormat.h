#pragma once
// What the renderer writes of a source: the page of the "Sourcecode" tab, or one of the forms in
// which users pass a source on (see ShareFormats).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quelltruhe {

class Vocabulary;

enum class OutputFormat { Page, BBCode, ColouredBBCode, Fragment, Web };

// The format named by the options "--bbcode", "--bbcode-colour", "--fragment", "--web".
std::optional<OutputFormat> outputFormatOfOption(std::string_view option);

// Takes a format option from the front of `arguments`; Page when there is none.
OutputFormat takeOutputFormat(std::vector<std::string>& arguments);

// What follows the source's name in the name of its output file: ".html", or ".txt" for the
// forum code.
std::string_view outputExtension(OutputFormat format);

// Hands the source at `path` in `format` to `write`, piece by piece; the page is made as it is
// written, so a page of any size takes little memory. False when it stopped before the end: with
// `error` set when the source could not be read, with `error` clear when `write` refused a piece.
[[nodiscard]] bool writeRendered(OutputFormat format, const std::string& path,
                                 const Vocabulary& vocabulary,
                                 const std::function<bool(std::string_view piece)>& write,
                                 std::error_code& error);

} // namespace quelltruhe
