#include "highlight/LineHighlighter.h"

#include "highlight/AppendBuffer.h"
#include "highlight/AppendCursor.h"
#include "highlight/HtmlEscape.h"
#include "highlight/LinePadding.h"
#include "highlight/LineScan.h"
#include "highlight/PaddedLineHighlighter.h"

#include <array>

namespace quelltruhe {

namespace {

// Markup kept with room after it, so that it is copied in blocks like the line.
struct Markup {
    constexpr Markup(std::string_view text) { add(text); }
    constexpr Markup(std::string_view before, std::string_view name, std::string_view after) {
        add(before);
        add(name);
        add(after);
    }
    constexpr void add(std::string_view text) {
        for (const char c : text)
            bytes[length++] = c;
    }
    char bytes[48] = {};
    std::size_t length = 0;
};

constexpr Markup openingTag(SpanClass spanClass) {
    return Markup("<span class='", spanClassName(spanClass), "'>");
}

constexpr std::array<Markup, 5> openingTags = {
    openingTag(SpanClass::Keyword), openingTag(SpanClass::BuiltinName),
    openingTag(SpanClass::String), openingTag(SpanClass::Comment), openingTag(SpanClass::Constant)};
constexpr Markup spanClose{"</span>"};
constexpr Markup quoteEntity{"&quot;"};
constexpr Markup ampersandEntity{escapeOf('&', Tabs::Expand)};
constexpr Markup lessEntity{escapeOf('<', Tabs::Expand)};
constexpr Markup greaterEntity{escapeOf('>', Tabs::Expand)};
constexpr Markup expandedTab{escapeOf('\t', Tabs::Expand)};
constexpr Markup pageLineEnd{"\r\n"};

// Room for a block of tabs, and for copying it in blocks of 32.
constexpr std::size_t spacesLength = maskBlock * expandedTab.length + 32;
constexpr std::array<char, spacesLength> spaces = [] {
    std::array<char, spacesLength> text{};
    text.fill(' ');
    return text;
}();

// What an escaped byte, a tab or a double quote becomes in the page.
const Markup& replacementOf(char c) {
    switch (c) {
    case '&':
        return ampersandEntity;
    case '<':
        return lessEntity;
    case '>':
        return greaterEntity;
    case '\t':
        return expandedTab;
    default:
        return quoteEntity;
    }
}

// The page's sink of the scan: HTML into the page's buffer, through a cursor that the scan's
// copy of the sink keeps in registers; `finish` hands the page back to the buffer.
class HtmlSink {
  public:
    explicit HtmlSink(AppendBuffer& out) : m_out(out) {}
    void finish() { m_out.finish(); }

    void copy(const char* bytes, std::size_t length) { m_out.appendPadded(bytes, length); }
    void replaced(char c) { write(replacementOf(c)); }
    void tabs(std::size_t count) { m_out.appendPadded(spaces.data(), count * expandedTab.length); }
    void entity(std::size_t, char c) {
        const Markup& entity = replacementOf(c);
        m_out.append(entity.bytes[0]);
        m_entityOut = m_out.offset();
        m_out.appendPadded(entity.bytes + 1, entity.length - 1);
    }
    void open(SpanClass spanClass, std::size_t) { write(openingOf(spanClass)); }
    void openAfterEntity(SpanClass spanClass) {
        const Markup& open = openingOf(spanClass);
        m_out.insert(m_entityOut, std::string_view(open.bytes, open.length));
    }
    void close(std::size_t) { write(spanClose); }
    // Room is made once for the four pieces.
    void word(SpanClass spanClass, const char* line, std::size_t copied, std::size_t start,
              std::size_t end) {
        const Markup& opening = openingOf(spanClass);
        char* out = m_out.roomFor(end - copied + opening.length + spanClose.length + 32);
        out = AppendBuffer::copyPadded(out, line + copied, start - copied);
        out = AppendBuffer::copyPadded(out, opening.bytes, opening.length);
        out = AppendBuffer::copyPadded(out, line + start, end - start);
        m_out.wroteUpTo(AppendBuffer::copyPadded(out, spanClose.bytes, spanClose.length));
    }
    void lineEnd() { write(pageLineEnd); }

  private:
    static const Markup& openingOf(SpanClass spanClass) {
        return openingTags[static_cast<std::size_t>(spanClass)];
    }

    void write(const Markup& markup) { m_out.appendPadded(markup.bytes, markup.length); }

    AppendCursor m_out;
    std::size_t m_entityOut = 0; // where the letters of the last entity begin on the page
};

} // namespace

void appendHighlightedPaddedLine(AppendBuffer& out, std::string_view line,
                                 const Vocabulary& vocabulary) {
    HtmlSink sink(out);
    lineScan::scanLine(line, sink, vocabulary);
    sink.finish();
}

void appendHighlightedPaddedRun(AppendBuffer& out, std::string_view run,
                                const Vocabulary& vocabulary) {
    HtmlSink sink(out);
    lineScan::scanRun(run, sink, vocabulary);
    sink.finish();
}

void appendHighlightedLine(std::string& out, std::string_view line, const Vocabulary& vocabulary) {
    // Kept from call to call, so that a run of short lines allocates it once.
    thread_local std::string padded;
    padded.assign(line);
    padded.resize(line.size() + linePadding);
    AppendBuffer buffer(out, 3 * line.size() + 64);
    appendHighlightedPaddedLine(buffer, std::string_view(padded).substr(0, line.size()),
                                vocabulary);
}

std::string highlightLine(std::string_view line, const Vocabulary& vocabulary) {
    std::string out;
    appendHighlightedLine(out, line, vocabulary);
    return out;
}

} // namespace quelltruhe
