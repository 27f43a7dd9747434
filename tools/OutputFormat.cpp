/*
 * Turns a format option into an OutputFormat and renders a source in that format through a
 * caller's write function. The option is looked up in one table and taken off the argument list,
 * and the format then picks the output's extension. Page streams through writeSourcePage, while
 * the other forms are built as one string by shareFile.
 */
#include "tools/OutputFormat.h"

#include "highlight/ShareFormats.h"
#include "highlight/SourcePage.h"

#include <array>
#include <utility>

namespace quelltruhe {
namespace {

constexpr std::array<std::pair<std::string_view, OutputFormat>, 4> formatOptions = {{
    {"--bbcode", OutputFormat::BBCode},
    {"--bbcode-colour", OutputFormat::ColouredBBCode},
    {"--fragment", OutputFormat::Fragment},
    {"--web", OutputFormat::Web},
}};

// Page shares the Web branch only to complete the switch: writeRendered handles Page before it
// calls here.
ShareFormat shareFormatOf(OutputFormat format) {
    switch (format) {
    case OutputFormat::BBCode:
        return ShareFormat::BBCode;
    case OutputFormat::ColouredBBCode:
        return ShareFormat::ColouredBBCode;
    case OutputFormat::Fragment:
        return ShareFormat::HtmlFragment;
    case OutputFormat::Page:
    case OutputFormat::Web:
        break;
    }
    return ShareFormat::WebPage;
}

} // namespace

std::optional<OutputFormat> outputFormatOfOption(std::string_view option) {
    for (const auto& [name, format] : formatOptions) {
        if (name == option)
            return format;
    }
    return std::nullopt;
}

OutputFormat takeOutputFormat(std::vector<std::string>& arguments) {
    if (arguments.empty())
        return OutputFormat::Page;
    const std::optional<OutputFormat> format = outputFormatOfOption(arguments.front());
    if (!format)
        return OutputFormat::Page;
    // Only one option is taken, so a second format option stays in the list for the caller to
    // judge.
    arguments.erase(arguments.begin());
    return *format;
}

std::string_view outputExtension(OutputFormat format) {
    const bool forumCode = format == OutputFormat::BBCode || format == OutputFormat::ColouredBBCode;
    return forumCode ? ".txt" : ".html";
}

bool writeRendered(OutputFormat format, const std::string& path, const Vocabulary& vocabulary,
                   const std::function<bool(std::string_view piece)>& write,
                   std::error_code& error) {
    if (format == OutputFormat::Page)
        return writeSourcePage(path, vocabulary, write, error);
    std::string output;
    // `write` gets the whole text as one piece, and is not called at all when shareFile fails.
    return shareFile(shareFormatOf(format), path, vocabulary, output, error) && write(output);
}

} // namespace quelltruhe
