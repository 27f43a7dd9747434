#pragma once
// What the renderer writes of a source: the page of the "Sourcecode" tab, or one of the forms in
// which users pass a source on (see ShareFormats).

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

// The source at `path` in `format`; false with `error` set when it could not be read.
[[nodiscard]] bool renderSource(OutputFormat format, const std::string& path,
                                const Vocabulary& vocabulary, std::string& output,
                                std::error_code& error);

} // namespace quelltruhe
