#include "highlight/SourcePage.h"

#include "highlight/HtmlEscape.h"
#include "highlight/LineSplitting.h"
#include "highlight/PaddedLineHighlighter.h"
#include "highlight/ProgramTitle.h"
#include "highlight/Text.h"

#include <filesystem>
#include <string_view>

namespace quelltruhe {

namespace {

constexpr std::string_view pageStart = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 "
                                       "Transitional//EN\">\r\n"
                                       "<html>\r\n"
                                       "  <head>\r\n"
                                       "    <title>";

constexpr std::string_view styleSheet = "</title>\r\n"
                                        "    <style type=\"text/css\">\r\n"
                                        "    <!--\r\n"
                                        "    body { \r\n"
                                        "      font-family: 'Courier New', Courier, mono;\r\n"
                                        "      font-size: 12px;\r\n"
                                        "      color: #000000; \r\n"
                                        "      background-color: #FFFFB4;\r\n"
                                        "    }\r\n"
                                        "    .comment {\r\n"
                                        "     font-family: 'Courier New', Courier, mono;\r\n"
                                        "     font-size: 12px;\r\n"
                                        "     color: #00ABAB;\r\n"
                                        "    }\r\n"
                                        "    .keyword {\r\n"
                                        "     font-family: 'Courier New', Courier, mono;\r\n"
                                        "     font-size: 12px;\r\n"
                                        "     font-weight: bold;\r\n"
                                        "     color: #005050;\r\n"
                                        "    }\r\n"
                                        "    .pbword {\r\n"
                                        "     font-family: 'Courier New', Courier, mono;\r\n"
                                        "     font-size: 12px;\r\n"
                                        "     color: #007070;\r\n"
                                        "    }\r\n"
                                        "    .const {\r\n"
                                        "     font-family: 'Courier New', Courier, mono;\r\n"
                                        "     font-size: 12px;\r\n"
                                        "     color: #984B64;\r\n"
                                        "    }\r\n"
                                        "    .string {\r\n"
                                        "     font-family: 'Courier New', Courier, mono;\r\n"
                                        "     font-size: 12px;\r\n"
                                        "     font-style: italic;\r\n"
                                        "     color: #333333;\r\n"
                                        "    }\r\n"
                                        "    -->\r\n"
                                        "    </style>\r\n"
                                        "  </head>\r\n"
                                        "  <body>\r\n"
                                        "    <pre>\r\n";

constexpr std::string_view pageEnd = "    </pre>\r\n"
                                     "  </body>\r\n"
                                     "</html>";

constexpr std::string_view blankPage = "<html>\r\n"
                                       "<head>\r\n"
                                       "<title>" QUELLTRUHE_PROGRAM_TITLE "</title>\r\n"
                                       "</head>\r\n"
                                       "<body style ='background-color:#FFFFB4;'>\r\n"
                                       "</body>\r\n"
                                       "</html>";

// Highlighted source is rarely more than three times its size; one guess saves the regrowing.
std::size_t expectedPageSize(const std::string& path) {
    std::error_code ignored;
    const auto fileSize = std::filesystem::file_size(path, ignored);
    const std::size_t frame = pageStart.size() + styleSheet.size() + pageEnd.size() + 256;
    return ignored ? frame : frame + 3 * static_cast<std::size_t>(fileSize);
}

} // namespace

bool buildSourcePage(const std::string& path, const Vocabulary& vocabulary, std::string& page,
                     std::error_code& error) {
    page.clear();
    AppendBuffer out(page, expectedPageSize(path));
    out.append(pageStart);
    out.append(pageTitle(path));
    out.append(styleSheet);
    const bool complete = forEachPaddedLine(
        path,
        [&out, &vocabulary](std::string_view line) {
            appendHighlightedPaddedLine(out, line, vocabulary);
            out.append("\r\n");
        },
        error);
    out.append(pageEnd);
    return complete;
}

std::string buildSourcePage(const std::string& path, const Vocabulary& vocabulary) {
    std::string page;
    std::error_code ignored;
    buildSourcePage(path, vocabulary, page, ignored);
    return page;
}

std::string buildBlankPage() {
    return std::string(blankPage);
}

std::string pageTitle(const std::string& path) {
    const std::string name = fileNamePart(path);
    const Position withoutExtension = textLength(name) - textLength(extensionPart(name)) - 1;
    return escapeHtml(leftText(name, withoutExtension));
}

} // namespace quelltruhe
