#include "highlight/SourcePage.h"

#include "highlight/HtmlEscape.h"
#include "highlight/LineSplitting.h"
#include "highlight/PaddedLineHighlighter.h"
#include "highlight/PathName.h"
#include "highlight/ProgramTitle.h"
#include "highlight/Text.h"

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

// The size of the pieces a page is handed out in: small enough to stay in the cache, large
// enough that handing out costs nothing.
constexpr std::size_t pieceSize = 64 * 1024;
// A chunk's whole lines go to the page in parts of about this much source, so that a piece stays
// near pieceSize.
constexpr std::size_t runPart = pieceSize / 4;

// The page into `out`, which `handOut` may empty after each line or run of lines and at the end
// (`last`); `handOut` returns false to stop.
template <typename Sized, typename HandOut>
bool producePage(const std::string& path, const Vocabulary& vocabulary, AppendBuffer& out,
                 Sized sized, HandOut handOut, std::error_code& error) {
    bool writing = true;
    out.append(pageStart);
    out.append(pageTitle(path));
    out.append(styleSheet);
    // After a refused piece the file is still read to its end, which is quicker than the line
    // reader learning to stop.
    const bool complete = forEachPaddedRun(
        path, sized,
        [&](std::string_view line) {
            if (!writing)
                return;
            appendHighlightedPaddedLine(out, line, vocabulary);
            out.append("\r\n");
            writing = handOut(false);
        },
        [&](std::string_view run) {
            for (std::size_t at = 0; writing && at < run.size();) {
                const std::size_t cut = std::min(at + runPart, run.size() - 1);
                const std::size_t end = nextLineStart(run, findLineEnd(run, cut));
                appendHighlightedPaddedRun(out, run.substr(at, end - at), vocabulary);
                writing = handOut(false);
                at = end;
            }
        },
        error);
    out.append(pageEnd);
    writing = writing && handOut(true);
    return complete && writing;
}

} // namespace

// Highlighted source is rarely more than three times its size.
std::size_t expectedPageSize(std::size_t fileSize) {
    return 3 * fileSize + pageEnd.size();
}

bool writeSourcePage(const std::string& path, const Vocabulary& vocabulary, const PageWriter& write,
                     std::error_code& error) {
    std::string buffer;
    AppendBuffer out(buffer, pieceSize + pieceSize / 4);
    return producePage(
        path, vocabulary, out, [](std::size_t) {},
        [&out, &write](bool last) {
            if (!last && out.appended().size() < pieceSize)
                return true;
            const bool taken = write(out.appended());
            out.rewind();
            return taken;
        },
        error);
}

// Built in place rather than from pieces, so that a page of one long line is held once.
bool buildSourcePage(const std::string& path, const Vocabulary& vocabulary, std::string& page,
                     std::error_code& error) {
    page.clear();
    AppendBuffer out(page, pageStart.size() + styleSheet.size() + 256);
    return producePage(
        path, vocabulary, out,
        [&out](std::size_t fileSize) { out.expect(expectedPageSize(fileSize)); },
        [](bool) { return true; }, error);
}

std::string buildSourcePage(const std::string& path, const Vocabulary& vocabulary) {
    std::string page;
    std::error_code ignored;
    // A file that cannot be read gives the page of the lines read.
    (void)buildSourcePage(path, vocabulary, page, ignored);
    return page;
}

std::string buildBlankPage() {
    return std::string(blankPage);
}

std::string pageTitle(const std::string& path) {
    // A real path: "\" and double quotes belong to the name.
    const std::string name(fileNameOfPath(path));
    const std::size_t dot = name.rfind('.');
    const std::size_t extension = dot == std::string::npos ? 0 : name.size() - dot - 1;
    const Position withoutExtension = textLength(name) - static_cast<Position>(extension) - 1;
    return escapeHtml(leftText(name, withoutExtension));
}

} // namespace quelltruhe
