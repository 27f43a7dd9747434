#include "highlight/ShareFormats.h"

#include "highlight/HtmlEscape.h"
#include "highlight/LineSplitting.h"
#include "highlight/SourceDecoding.h"

#include <filesystem>
#include <utility>

namespace quelltruhe {
namespace {

// Calls `line` with each line of `bytes`, cut as the line reader cuts a file. The splitter reads
// past the end of what it is given, so the bytes go to it through a padded buffer, a piece at a
// time, rather than as one padded copy of the whole source.
template <typename Line> void forEachLineOf(std::string_view bytes, Line&& line) {
    constexpr std::size_t pieceSize = std::size_t{1} << 16;
    const std::size_t size = bytes.size();
    LineSplitter<std::remove_reference_t<Line>> splitter(line, size);
    std::string padded;
    for (std::size_t at = 0; at < size; at += pieceSize) {
        const std::string_view piece = bytes.substr(at, pieceSize);
        padded.assign(piece);
        padded.append(linePadding, '\0');
        splitter.feed(std::string_view(padded).substr(0, piece.size()));
    }
    splitter.finish();
}

// A source's lines in UTF-8, as given whole to the formats below.
class SourceText {
  public:
    SourceText(std::string_view bytes, const Vocabulary& vocabulary)
        : m_bytes(bytes), m_decoding(sourceDecodingOf(bytes)), m_vocabulary(vocabulary) {}

    // Calls `line` with each line's characters as they stand in the source, tabs kept.
    template <typename Line> void forEachLine(Line&& line) const {
        forEachLineOf(m_bytes.substr(m_decoding.skipped), [&](std::string_view bytes) {
            std::string text;
            appendAsUtf8(text, bytes, m_decoding.charset);
            line(text);
        });
    }

    // Calls `line` with each line's spans. The mark is highlighted with its line, as on the page,
    // where it makes a first word something else than a keyword, and then dropped.
    template <typename Line> void forEachSpannedLine(Line&& line) const {
        std::size_t markLeft = m_decoding.skipped;
        forEachLineOf(m_bytes, [&](std::string_view bytes) {
            std::vector<PageSpan> spans =
                pageSpansOf(bytes, std::exchange(markLeft, 0), bytes.size(), m_vocabulary);
            if (m_decoding.charset == SourceDecoding::Charset::Windows1252) {
                for (PageSpan& span : spans)
                    span.text = windows1252Text(span.text);
            }
            line(spans);
        });
    }

  private:
    static std::string windows1252Text(std::string_view bytes) {
        std::string text;
        appendAsUtf8(text, bytes, SourceDecoding::Charset::Windows1252);
        return text;
    }

    std::string_view m_bytes;
    SourceDecoding m_decoding;
    const Vocabulary& m_vocabulary;
};

// A part of a text the window shows, its lines highlighted whole and cut where the part begins
// and ends.
class ExcerptText {
  public:
    ExcerptText(const ShareExcerpt& excerpt, const Vocabulary& vocabulary)
        : m_excerpt(excerpt), m_vocabulary(vocabulary) {}

    template <typename Line> void forEachLine(Line&& line) const {
        forEachPart([&](std::string_view whole, std::size_t from, std::size_t to, bool) {
            line(whole.substr(from, to - from));
        });
    }

    template <typename Line> void forEachSpannedLine(Line&& line) const {
        forEachPart([&](std::string_view whole, std::size_t from, std::size_t to, bool first) {
            if (!first || !m_excerpt.afterMark) {
                line(pageSpansOf(whole, from, to, m_vocabulary));
                return;
            }
            const std::string marked = std::string(utf8ByteOrderMark) + std::string(whole);
            const std::size_t mark = utf8ByteOrderMark.size();
            line(pageSpansOf(marked, from + mark, to + mark, m_vocabulary));
        });
    }

  private:
    // Calls `part` with each line that the part touches and the bytes of it that the part holds.
    // A part that ends after a line break ends that line, as a source's last line break does,
    // and holds no empty line after it.
    template <typename Part> void forEachPart(Part&& part) const {
        const std::string_view text = m_excerpt.text;
        const std::size_t begin = m_excerpt.begin;
        const std::size_t end = std::min(m_excerpt.end, text.size());
        for (std::size_t at = 0; at <= end;) {
            const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
            if (lineEnd >= begin && (at < end || at <= begin)) {
                const std::string_view whole = text.substr(at, lineEnd - at);
                part(whole, std::max(begin, at) - at, std::min(end, lineEnd) - at, at == 0);
            }
            at = lineEnd + 1;
        }
    }

    const ShareExcerpt& m_excerpt;
    const Vocabulary& m_vocabulary;
};

// Between lines, not after the last.
class LineJoiner {
  public:
    explicit LineJoiner(std::string& out) : m_out(out) {}
    std::string& next() {
        if (!std::exchange(m_first, false))
            m_out += '\n';
        return m_out;
    }

  private:
    std::string& m_out;
    bool m_first = true;
};

std::string cssDeclarations(SpanClass spanClass) {
    const SpanStyle style = spanStyleOf(spanClass);
    std::string declarations = "color: ";
    declarations += style.colour;
    declarations += ';';
    if (style.bold)
        declarations += " font-weight: bold;";
    if (style.italic)
        declarations += " font-style: italic;";
    return declarations;
}

std::string pageLook() {
    std::string look = "font-family: ";
    look += pageFontFamily;
    look += "; font-size: " + std::to_string(pageFontPixels) + "px; ";
    look += cssDeclarations(SpanClass::Plain);
    look += " background-color: ";
    look += pageBackground;
    look += ';';
    return look;
}

template <typename Text> std::string plainText(const Text& source) {
    std::string text;
    LineJoiner lines(text);
    source.forEachLine([&lines](std::string_view line) { lines.next() += line; });
    return text;
}

void appendColouredPiece(std::string& out, SpanClass spanClass, std::string_view piece) {
    const SpanStyle style = spanStyleOf(spanClass);
    if (spanClass == SpanClass::Plain && piece.find('[') == std::string_view::npos) {
        out += piece;
        return;
    }
    out += "[color=";
    out += style.colour;
    out += ']';
    out += style.bold ? "[b]" : style.italic ? "[i]" : "";
    out += piece;
    out += style.bold ? "[/b]" : style.italic ? "[/i]" : "";
    out += "[/color]";
}

// Each piece of the span ends after a "[" and is closed right there: "[i]" in code becomes "[",
// a closing tag, "i]", which no forum reads as a tag.
void appendColouredSpan(std::string& out, const PageSpan& span) {
    std::string_view rest = span.text;
    while (!rest.empty()) {
        const std::size_t bracket = rest.find('[');
        const std::size_t end = bracket == std::string_view::npos ? rest.size() : bracket + 1;
        appendColouredPiece(out, span.spanClass, rest.substr(0, end));
        rest.remove_prefix(end);
    }
}

template <typename Text> std::string colouredBBCode(const Text& source) {
    std::string text;
    LineJoiner lines(text);
    source.forEachSpannedLine([&lines](const std::vector<PageSpan>& spans) {
        std::string& out = lines.next();
        for (const PageSpan& span : spans)
            appendColouredSpan(out, span);
    });
    text += '\n';
    return text;
}

// `openTag` gives the opening tag of a span of a class other than Plain.
template <typename Text, typename OpenTag>
std::string htmlLines(const Text& source, const OpenTag& openTag) {
    std::string text;
    LineJoiner lines(text);
    source.forEachSpannedLine([&](const std::vector<PageSpan>& spans) {
        std::string& out = lines.next();
        for (const PageSpan& span : spans) {
            if (span.spanClass == SpanClass::Plain) {
                out += escapeHtml(span.text);
                continue;
            }
            out += openTag(span.spanClass);
            out += escapeHtml(span.text);
            out += "</span>";
        }
    });
    return text;
}

// An HTML parser drops the line break right after "<pre>": without it the first line would go
// when it is empty.
std::string preElement(std::string_view openTag, std::string_view lines) {
    std::string element(openTag);
    element += '\n';
    element += lines;
    element += "\n</pre>";
    return element;
}

template <typename Text> std::string htmlFragment(const Text& source) {
    const std::string lines = htmlLines(source, [](SpanClass spanClass) {
        return "<span style=\"" + cssDeclarations(spanClass) + "\">";
    });
    return preElement("<pre style=\"" + pageLook() + "\">", lines) + '\n';
}

template <typename Text> std::string webPage(const Text& source, std::string_view name) {
    const std::string lines = htmlLines(source, [](SpanClass spanClass) {
        return "<span class=\"" + std::string(spanClassName(spanClass)) + "\">";
    });
    return webDocument(sourceTextAsUtf8(name), preElement("<pre>", lines));
}

std::string webStyleSheet() {
    std::string sheet = "body { " + pageLook() + " }\n";
    // A pre element has a face of its own; a heading a size of its own.
    sheet += "pre, h1 { font-family: inherit; font-size: inherit; }\n";
    sheet += "h1 { font-size: 150%; }\n";
    for (const SpanClass spanClass :
         {SpanClass::Comment, SpanClass::Keyword, SpanClass::BuiltinName, SpanClass::Constant,
          SpanClass::String}) {
        sheet += '.';
        sheet += spanClassName(spanClass);
        sheet += " { " + cssDeclarations(spanClass) + " }\n";
    }
    return sheet;
}

template <typename Text>
std::string shareAs(ShareFormat format, const Text& source, std::string_view name) {
    switch (format) {
    case ShareFormat::PlainText:
        return plainText(source);
    case ShareFormat::BBCode:
        return "[code]\n" + plainText(source) + "\n[/code]\n";
    case ShareFormat::ColouredBBCode:
        return colouredBBCode(source);
    case ShareFormat::HtmlFragment:
        return htmlFragment(source);
    case ShareFormat::WebPage:
        return webPage(source, name);
    }
    return {};
}

} // namespace

std::string shareText(ShareFormat format, std::string_view bytes, std::string_view name,
                      const Vocabulary& vocabulary) {
    return shareAs(format, SourceText(bytes, vocabulary), name);
}

std::string shareExcerpt(ShareFormat format, const ShareExcerpt& excerpt, std::string_view name,
                         const Vocabulary& vocabulary) {
    return shareAs(format, ExcerptText(excerpt, vocabulary), name);
}

bool shareFile(ShareFormat format, const std::string& path, const Vocabulary& vocabulary,
               std::string& text, std::error_code& error) {
    text.clear();
    std::string bytes;
    if (!readSourceFile(path, bytes, error))
        return false;
    text = shareText(format, bytes, std::filesystem::path(path).filename().string(), vocabulary);
    return true;
}

bool readSourceFile(const std::string& path, std::string& bytes, std::error_code& error) {
    bytes.clear();
    std::size_t size = 0;
    return readChunks(
        path, size, [&bytes](std::string_view chunk) { bytes += chunk; }, error);
}

void forEachSharedLine(std::string_view bytes, const Vocabulary& vocabulary,
                       const std::function<void(const std::vector<PageSpan>&)>& line) {
    SourceText(bytes, vocabulary).forEachSpannedLine(line);
}

std::size_t sharedLineCount(std::string_view bytes) {
    std::size_t count = 0;
    forEachLineOf(bytes, [&count](std::string_view) { ++count; });
    return count;
}

std::string webDocument(std::string_view title, std::string_view body) {
    const std::string escapedTitle = escapeHtml(title);
    std::string page = "<!DOCTYPE html>\n"
                       "<html>\n"
                       "<head>\n"
                       "<meta charset=\"utf-8\">\n"
                       "<title>";
    page += escapedTitle;
    page += "</title>\n<style>\n";
    page += webStyleSheet();
    page += "</style>\n</head>\n<body>\n<h1>";
    page += escapedTitle;
    page += "</h1>\n";
    page += body;
    if (!body.ends_with('\n'))
        page += '\n';
    page += "</body>\n</html>\n";
    return page;
}

} // namespace quelltruhe
