#include "ui/pageview/PageParser.h"

#include "ui/TextCodec.h"
#include "ui/pageview/Utf8Check.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <string>

namespace quelltruhe {
namespace {

constexpr std::size_t CANCEL_CHECK_BYTES = 1 << 20;
constexpr char16_t BYTE_ORDER_MARK = 0xFEFF;

// The characters of bytes 0x80 to 0xFF as the text codec reads a page that is not UTF-8; a single
// such byte is never UTF-8, so the codec gives its Windows-1252 character.
const std::array<char16_t, 128>& windows1252High() {
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> characters{};
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const char byte = static_cast<char>(0x80 + i);
            characters[i] = decodeText(std::string_view(&byte, 1)).text.at(0).unicode();
        }
        return characters;
    }();
    return table;
}

// Bytes that end a stretch of plain characters.
constexpr std::array<bool, 256> STOPS = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : {'<', '&', '\r', '\n'}) {
        stops[c] = true;
    }
    for (std::size_t c = 0x80; c < 256; ++c) {
        stops[c] = true;
    }
    return stops;
}();

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

QString qText(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QStringList fontFamilies(std::string_view value) {
    QStringList families;
    for (QString family : qText(value).split(QLatin1Char(','))) {
        family = family.trimmed();
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        // The generic face of style sheets has no name of its own in font matching.
        families << (family == QLatin1String("mono") ? QStringLiteral("monospace") : family);
    }
    return families;
}

// Applies "name: value; ..." to `style` (and the background to `background`).
void applyDeclarations(std::string_view declarations, TextStyle& style, QColor& background) {
    while (!declarations.empty()) {
        const std::size_t end = std::min(declarations.find(';'), declarations.size());
        const std::string_view declaration = declarations.substr(0, end);
        declarations.remove_prefix(std::min(end + 1, declarations.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(declaration.substr(0, colon));
        const std::string_view value = trimmed(declaration.substr(colon + 1));
        if (name == "font-family") {
            style.families = fontFamilies(value);
        } else if (name == "font-size" && value.ends_with("px")) {
            style.pixelSize = qText(value.substr(0, value.size() - 2)).toInt();
        } else if (name == "color") {
            style.colour = QColor(qText(value));
        } else if (name == "background-color") {
            background = QColor(qText(value));
        } else if (name == "font-weight") {
            style.bold = value == "bold";
        } else if (name == "font-style") {
            style.italic = value == "italic";
        }
    }
}

} // namespace

// Reads one page into one model; the model's only writer.
class PageReader {
  public:
    PageReader(std::string_view page, PageModel& model) : m_page(page), m_model(model) {}

    void readStyleSheet();
    void readBodyStyle();
    bool readContent(const ParseLimits& limits);
    void readTitle();

  private:
    unsigned styleNamed(std::string_view name) const;
    void readTag(std::string_view tag);
    // Reads the entity at `at`; returns the bytes taken.
    std::size_t readEntity(std::size_t at);
    std::size_t readEncoded(std::size_t at);
    void put(char16_t c) { m_out[m_length++] = c; }
    void endLine();
    void endRun();

    std::string_view m_page;
    PageModel& m_model;
    std::vector<std::string> m_styleNames{"body"};
    bool m_utf8 = true;
    char16_t* m_out = nullptr;
    std::uint32_t m_length = 0;
    std::uint32_t m_lineBegin = 0;
    std::uint32_t m_runBegin = 0;
    unsigned m_runStyle = 0;
};

void PageReader::readStyleSheet() {
    const std::size_t open = m_page.find("<style");
    const std::size_t close = m_page.find("</style>", open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return;
    }
    std::string_view sheet = m_page.substr(open, close - open);
    sheet.remove_prefix(std::min(sheet.find('>') + 1, sheet.size()));
    for (;;) {
        const std::size_t brace = sheet.find('{');
        const std::size_t end = sheet.find('}', brace);
        if (brace == std::string_view::npos || end == std::string_view::npos) {
            return;
        }
        std::string_view selector = trimmed(sheet.substr(0, brace));
        if (selector.starts_with("<!--")) {
            selector = trimmed(selector.substr(4));
        }
        const std::string_view declarations = sheet.substr(brace + 1, end - brace - 1);
        sheet.remove_prefix(end + 1);
        TextStyle* style = nullptr;
        if (selector == "body") {
            style = &m_model.m_styles[0];
        } else if (selector.starts_with('.') && m_styleNames.size() < PageModel::MAX_STYLES) {
            m_styleNames.emplace_back(selector.substr(1));
            style = &m_model.m_styles.emplace_back();
        } else {
            continue;
        }
        applyDeclarations(declarations, *style, m_model.m_background);
    }
}

void PageReader::readBodyStyle() {
    const std::size_t body = m_page.find("<body");
    const std::size_t end = m_page.find('>', body);
    if (body == std::string_view::npos || end == std::string_view::npos) {
        return;
    }
    const std::string_view tag = m_page.substr(body, end - body);
    const std::size_t attribute = tag.find("style");
    const std::size_t open = tag.find_first_of("'\"", attribute);
    if (attribute == std::string_view::npos || open == std::string_view::npos) {
        return;
    }
    const std::size_t close = tag.find(tag[open], open + 1);
    applyDeclarations(tag.substr(open + 1, close - open - 1), m_model.m_styles[0],
                      m_model.m_background);
}

void PageReader::readTitle() {
    const std::size_t open = m_page.find("<title>");
    const std::size_t close = m_page.find("</title>", open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return;
    }
    const std::string_view bytes = m_page.substr(open + 7, close - open - 7);
    QString title;
    if (m_utf8) {
        title = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    } else {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            title += QChar(byte < 0x80 ? char16_t(byte) : windows1252High()[byte - 0x80]);
        }
    }
    // "&amp;" last, so that an escaped "&lt;" stays as it was written.
    title.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    m_model.m_title = title;
}

unsigned PageReader::styleNamed(std::string_view name) const {
    const auto found = std::find(m_styleNames.begin(), m_styleNames.end(), name);
    return found == m_styleNames.end() ? 0 : unsigned(found - m_styleNames.begin());
}

void PageReader::readTag(std::string_view tag) {
    if (tag.starts_with("</span")) {
        endRun();
        return;
    }
    if (!tag.starts_with("<span")) {
        return;
    }
    endRun();
    const std::size_t attribute = tag.find("class");
    const std::size_t open = tag.find_first_of("'\"", attribute);
    if (attribute == std::string_view::npos || open == std::string_view::npos) {
        return;
    }
    const std::size_t close = tag.find(tag[open], open + 1);
    m_runStyle = styleNamed(tag.substr(open + 1, close - open - 1));
    m_runBegin = m_length;
}

void PageReader::endRun() {
    for (std::uint32_t begin = m_runBegin; m_runStyle != 0 && begin < m_length;) {
        const std::uint32_t length = std::min(m_length - begin, StyleRun::MAX_LENGTH);
        m_model.m_runs.emplace_back(begin, length, m_runStyle);
        begin += length;
    }
    m_runStyle = 0;
}

void PageReader::endLine() {
    m_model.m_longestLine = std::max(m_model.m_longestLine, int(m_length - m_lineBegin));
    m_model.m_lineStarts.push_back(m_length);
    m_lineBegin = m_length;
}

std::size_t PageReader::readEntity(std::size_t at) {
    struct Entity {
        std::string_view text;
        char16_t character;
    };
    static constexpr std::array<Entity, 4> ENTITIES = {
        {{"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}}};
    const std::string_view rest = m_page.substr(at, 6);
    for (const Entity& entity : ENTITIES) {
        if (rest.starts_with(entity.text)) {
            put(entity.character);
            return entity.text.size();
        }
    }
    put(u'&');
    return 1;
}

std::size_t PageReader::readEncoded(std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(m_page[at + i]); };
    const unsigned char lead = byte(0);
    if (!m_utf8) {
        put(windows1252High()[lead - 0x80]);
        return 1;
    }
    // The page was found valid, so the sequence is complete and well formed.
    char32_t code = 0;
    std::size_t length = 0;
    if (lead < 0xE0) {
        code = lead & 0x1F;
        length = 2;
    } else if (lead < 0xF0) {
        code = lead & 0x0F;
        length = 3;
    } else {
        code = lead & 0x07;
        length = 4;
    }
    for (std::size_t i = 1; i < length; ++i) {
        code = code << 6 | (byte(i) & 0x3F);
    }
    if (code == BYTE_ORDER_MARK && m_length == 0) {
        return length;
    }
    if (code >= 0x10000) {
        put(char16_t(0xD800 + ((code - 0x10000) >> 10)));
        put(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
        put(char16_t(code));
    }
    return length;
}

bool PageReader::readContent(const ParseLimits& limits) {
    const std::size_t pre = m_page.find("<pre>");
    if (pre == std::string_view::npos) {
        m_utf8 = isValidUtf8(m_page);
        return true;
    }
    std::size_t at = pre + 5;
    // HTML drops the line break right after the opening tag.
    if (m_page.substr(at, 2) == "\r\n") {
        at += 2;
    } else if (at < m_page.size() && (m_page[at] == '\n' || m_page[at] == '\r')) {
        ++at;
    }
    std::size_t end = std::min(m_page.rfind("</pre>"), m_page.size());
    end = std::max(end, at);
    // Positions are 32 bits; a larger page is shown up to there.
    end = std::min(end, at + std::size_t(0xFFFFFFF0U));
    const std::size_t stop = end - at > limits.contentBytes ? at + limits.contentBytes : end;
    if (stop < end && !isAscii(m_page.substr(0, stop))) {
        m_utf8 = isValidUtf8(m_page);
    } else if (stop == end) {
        m_utf8 = isValidUtf8(m_page);
    }
    // As many characters as bytes at most; the part never written costs no memory.
    m_out = static_cast<char16_t*>(std::malloc(std::max<std::size_t>(stop - at, 1) * 2));
    if (m_out == nullptr) {
        throw std::bad_alloc();
    }
    m_model.m_characters.reset(m_out);
    std::size_t nextCheck = at + CANCEL_CHECK_BYTES;
    while (at < stop) {
        if (at >= nextCheck) {
            if (limits.cancelled && limits.cancelled()) {
                return false;
            }
            nextCheck = at + CANCEL_CHECK_BYTES;
        }
        const auto c = static_cast<unsigned char>(m_page[at]);
        if (!STOPS[c]) {
            put(c);
            ++at;
        } else if (c == '<') {
            const std::size_t close = std::min(m_page.find('>', at), end - 1);
            readTag(m_page.substr(at, close + 1 - at));
            at = close + 1;
        } else if (c == '&') {
            at += readEntity(at);
        } else if (c == '\r' || c == '\n') {
            endLine();
            at += c == '\r' && at + 1 < end && m_page[at + 1] == '\n' ? 2 : 1;
        } else {
            at += readEncoded(at);
        }
    }
    endRun();
    // The end of the last line.
    endLine();
    m_model.m_paintedLines = m_model.lineCount();
    if (stop < end) {
        m_model.m_complete = false;
        m_model.m_paintedLines += int(std::count(m_page.begin() + std::ptrdiff_t(stop),
                                                 m_page.begin() + std::ptrdiff_t(end), '\n'));
    }
    return true;
}

std::unique_ptr<PageModel> PageParser::parse(std::string_view page, const ParseLimits& limits) {
    auto model = std::make_unique<PageModel>();
    PageReader reader(page, *model);
    reader.readStyleSheet();
    reader.readBodyStyle();
    if (!reader.readContent(limits)) {
        return nullptr;
    }
    reader.readTitle();
    return model;
}

} // namespace quelltruhe
