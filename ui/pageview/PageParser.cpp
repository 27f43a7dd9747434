#include "ui/pageview/PageParser.h"

#include "highlight/SourceDecoding.h"
#include "highlight/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <thread>

namespace quelltruhe {
namespace {

// A page is read in pieces of at least this many bytes, one thread per piece.
constexpr std::size_t PIECE_BYTES = 1 << 20;
constexpr std::size_t MAX_PIECES = 8;
// How many bytes a piece reads between asking whether to stop.
constexpr std::size_t STOP_CHECK_BYTES = 64 * 1024;
constexpr char16_t BYTE_ORDER_MARK = 0xFEFF;

// Bytes that end a stretch of plain characters.
constexpr std::array<bool, 256> STOPS = [] {
    std::array<bool, 256> stops{};
    for (const char c : {'<', '&', '\r', '\n'}) {
        stops[static_cast<unsigned char>(c)] = true;
    }
    for (std::size_t c = 0x80; c < 256; ++c) {
        stops[c] = true;
    }
    return stops;
}();

// One stretch of the `pre` element's bytes and what it reads into, in characters of its own.
struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    // Room for as many characters as the piece has bytes.
    char16_t* out = nullptr;
    std::uint32_t length = 0;
    // Where a line starts after a line break.
    std::vector<std::uint32_t> lineStarts;
    std::vector<StyleRun> runs;
    // Its bytes are valid UTF-8.
    bool utf8 = true;
    // It holds the page's first character.
    bool first = false;
    // Its reading was stopped before its end.
    bool stopped = false;
    // The longest line between two of its line breaks.
    std::uint32_t longestInside = 0;
    // Where its characters, lines and runs go in the page's.
    std::uint32_t offset = 0;
    std::size_t firstLine = 0;
    std::size_t firstRun = 0;
};

// Runs work(0) to work(count - 1), each on a thread of its own but the first, which runs on the
// caller's; an exception of any is passed on.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> failures(count);
    const auto runOne = [&](std::size_t k) {
        try {
            work(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < count; ++k) {
        helpers.emplace_back(runOne, k);
    }
    runOne(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// Reads one piece. A piece begins at a tag or after a line feed, never inside a tag, an entity,
// an encoded character or a CR LF; a span left open at its end ends there.
class PieceReader {
  public:
    PieceReader(std::string_view page, const PageStyles& styles, bool utf8,
                const PageParser::StopRequested& stopped, Piece& piece)
        : m_page(page), m_styles(styles), m_utf8(utf8), m_stopped(stopped), m_piece(piece) {}

    void read();

  private:
    void readTag(std::string_view tag);
    // Each returns the bytes it took.
    std::size_t readEntity(std::size_t at);
    std::size_t readEncoded(std::size_t at);
    void put(char16_t c) { m_piece.out[m_piece.length++] = c; }
    void endRun();

    std::string_view m_page;
    const PageStyles& m_styles;
    bool m_utf8;
    const PageParser::StopRequested& m_stopped;
    Piece& m_piece;
    std::uint32_t m_runBegin = 0;
    unsigned m_runStyle = 0;
};

void PieceReader::read() {
    const std::size_t end = m_piece.end;
    std::size_t at = m_piece.begin;
    // Asked at the bytes that end a stretch of plain characters, which come often in a page.
    std::size_t nextStopCheck = at;
    while (at < end) {
        const auto c = static_cast<unsigned char>(m_page[at]);
        if (!STOPS[c]) {
            put(c);
            ++at;
            continue;
        }
        if (at >= nextStopCheck) {
            if (m_stopped && m_stopped()) {
                m_piece.stopped = true;
                return;
            }
            nextStopCheck = at + STOP_CHECK_BYTES;
        }
        if (c == '<') {
            const std::size_t close = std::min(m_page.find('>', at), end - 1);
            readTag(m_page.substr(at, close + 1 - at));
            at = close + 1;
        } else if (c == '&') {
            at += readEntity(at);
        } else if (c == '\r' || c == '\n') {
            m_piece.lineStarts.push_back(m_piece.length);
            at += c == '\r' && at + 1 < end && m_page[at + 1] == '\n' ? 2U : 1U;
        } else {
            at += readEncoded(at);
        }
    }
    endRun();
    const std::vector<std::uint32_t>& starts = m_piece.lineStarts;
    for (std::size_t line = 1; line < starts.size(); ++line) {
        m_piece.longestInside = std::max(m_piece.longestInside, starts[line] - starts[line - 1]);
    }
}

void PieceReader::readTag(std::string_view tag) {
    if (tag.starts_with("</span")) {
        endRun();
        return;
    }
    if (!tag.starts_with("<span")) {
        return;
    }
    endRun();
    // The page builder's own form first; any other spelling of the attribute is searched.
    constexpr std::string_view OWN_FORM = "<span class='";
    if (tag.starts_with(OWN_FORM) && tag.ends_with("'>")) {
        m_runStyle =
            m_styles.styleOf(tag.substr(OWN_FORM.size(), tag.size() - OWN_FORM.size() - 2));
        m_runBegin = m_piece.length;
        return;
    }
    const std::size_t attribute = tag.find("class");
    const std::size_t open = tag.find_first_of("'\"", attribute);
    if (attribute == std::string_view::npos || open == std::string_view::npos) {
        return;
    }
    const std::size_t close = tag.find(tag[open], open + 1);
    m_runStyle = m_styles.styleOf(tag.substr(open + 1, close - open - 1));
    m_runBegin = m_piece.length;
}

void PieceReader::endRun() {
    for (std::uint32_t begin = m_runBegin; m_runStyle != 0 && begin < m_piece.length;) {
        const std::uint32_t length = std::min(m_piece.length - begin, StyleRun::MAX_LENGTH);
        m_piece.runs.emplace_back(begin, length, m_runStyle);
        begin += length;
    }
    m_runStyle = 0;
}

std::size_t PieceReader::readEntity(std::size_t at) {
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

std::size_t PieceReader::readEncoded(std::size_t at) {
    const auto lead = static_cast<unsigned char>(m_page[at]);
    const std::size_t length = m_utf8 ? utf8SequenceLength(m_page.substr(0, m_piece.end), at) : 0;
    if (length == 0) {
        // Not UTF-8: the page is read again as Windows-1252, this character only keeps the count.
        m_piece.utf8 = false;
        put(windows1252Character(lead));
        return 1;
    }
    char32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        code = code << 6 | (static_cast<unsigned char>(m_page[at + i]) & 0x3F);
    }
    if (code == BYTE_ORDER_MARK && m_piece.first && m_piece.length == 0) {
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

// Where the text of the `pre` element [begin, end) ends: before the line the closing tag stands
// on, indented by spaces, and the break that ends the last line of text. `brokeAtBegin` tells that
// a break right after the opening tag was dropped, so that an element holding only the closing
// tag's line holds no text.
std::size_t endOfText(std::string_view page, std::size_t begin, std::size_t end,
                      bool brokeAtBegin) {
    std::size_t indent = end;
    while (indent > begin && page[indent - 1] == ' ') {
        --indent;
    }
    if (indent == begin) {
        return brokeAtBegin ? begin : end;
    }
    if (page[indent - 1] == '\n') {
        --indent;
        return indent > begin && page[indent - 1] == '\r' ? indent - 1 : indent;
    }
    return page[indent - 1] == '\r' ? indent - 1 : end;
}

// Splits bytes [begin, end) into at most `count` pieces of about equal size.
std::vector<Piece> piecesOf(std::string_view page, std::size_t begin, std::size_t end,
                            std::size_t count) {
    std::vector<Piece> pieces;
    std::size_t from = begin;
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t nominal = std::max(begin + (end - begin) * k / count, from);
        std::size_t cut = page.find_first_of("<\n", nominal);
        if (cut >= end) {
            break;
        }
        cut += page[cut] == '\n' ? 1U : 0U;
        if (cut > from) {
            pieces.emplace_back().begin = from;
            pieces.back().end = cut;
            from = cut;
        }
    }
    pieces.emplace_back().begin = from;
    pieces.back().end = end;
    pieces.front().first = true;
    return pieces;
}

} // namespace

// Reads one page into one model; the model's only writer.
class PageReader {
  public:
    PageReader(std::string_view page, PageModel& model, const PageParser::StopRequested& stopped)
        : m_page(page), m_model(model), m_styles(readPageStyles(page)), m_stopped(stopped) {}

    // False when it was stopped; the model is then incomplete.
    [[nodiscard]] bool readContent(std::size_t pieces);
    void readTitle();
    void takeStyles();

  private:
    // False when one of them was stopped before its end.
    [[nodiscard]] bool readPieces(std::vector<Piece>& pieces, bool utf8);
    // The room the pieces read into goes with the caller's.
    void join(std::vector<Piece>& pieces);

    std::string_view m_page;
    PageModel& m_model;
    PageStyles m_styles;
    const PageParser::StopRequested& m_stopped;
    bool m_utf8 = true;
};

void PageReader::takeStyles() {
    m_model.m_styles = std::move(m_styles.styles);
    m_model.m_background = m_styles.background;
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
            title += QChar(windows1252Character(byte));
        }
    }
    // "&amp;" last, so that an escaped "&lt;" stays as it was written.
    title.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    m_model.m_title = title;
}

bool PageReader::readContent(std::size_t pieceCount) {
    const std::size_t pre = m_page.find("<pre>");
    if (pre == std::string_view::npos) {
        m_utf8 = isValidUtf8(m_page);
        return true;
    }
    std::size_t begin = pre + 5;
    // HTML drops the line break right after the opening tag.
    if (m_page.substr(begin, 2) == "\r\n") {
        begin += 2;
    } else if (begin < m_page.size() && (m_page[begin] == '\n' || m_page[begin] == '\r')) {
        ++begin;
    }
    std::size_t end = std::max(std::min(m_page.rfind("</pre>"), m_page.size()), begin);
    end = endOfText(m_page, begin, end, begin > pre + 5);
    // Positions are 32 bits; a larger page is shown up to there.
    end = std::min(end, begin + std::size_t(0xFFFFFFF0U));
    m_utf8 = isValidUtf8(m_page.substr(0, begin)) && isValidUtf8(m_page.substr(end));
    // As many characters as bytes at most; the part never written costs no memory.
    std::unique_ptr<char16_t, PageModel::FreeCharacters> room(
        static_cast<char16_t*>(std::malloc(std::max<std::size_t>(end - begin, 1) * 2)));
    char16_t* characters = room.get();
    if (characters == nullptr) {
        throw std::bad_alloc();
    }
    std::vector<Piece> pieces = piecesOf(m_page, begin, end, pieceCount);
    for (Piece& piece : pieces) {
        piece.out = characters + (piece.begin - begin);
    }
    if (!readPieces(pieces, m_utf8)) {
        return false;
    }
    if (m_utf8 &&
        std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.utf8; })) {
        m_utf8 = false;
    }
    if (!m_utf8) {
        for (Piece& piece : pieces) {
            piece.length = 0;
            piece.lineStarts.clear();
            piece.runs.clear();
        }
        if (!readPieces(pieces, false)) {
            return false;
        }
    }
    join(pieces);
    return true;
}

bool PageReader::readPieces(std::vector<Piece>& pieces, bool utf8) {
    inParallel(pieces.size(), [&](std::size_t k) {
        PieceReader(m_page, m_styles, utf8, m_stopped, pieces[k]).read();
    });
    return std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.stopped; });
}

// Gathers the pieces' characters, lines and runs into the model, each piece by a thread.
void PageReader::join(std::vector<Piece>& pieces) {
    std::uint32_t length = 0;
    std::size_t lines = 1;
    std::size_t runs = 0;
    // A line may run on over several pieces.
    std::uint32_t lineSoFar = 0;
    std::uint32_t longest = 0;
    for (Piece& piece : pieces) {
        piece.offset = length;
        piece.firstLine = lines;
        piece.firstRun = runs;
        length += piece.length;
        lines += piece.lineStarts.size();
        runs += piece.runs.size();
        if (piece.lineStarts.empty()) {
            lineSoFar += piece.length;
            continue;
        }
        longest = std::max({longest, lineSoFar + piece.lineStarts.front(), piece.longestInside});
        lineSoFar = piece.length - piece.lineStarts.back();
    }
    m_model.m_longestLine = int(std::max(longest, lineSoFar));
    // Counted in std::size_t: two bytes each for 2^31 characters or more overflow 32 bits.
    auto* joined =
        static_cast<char16_t*>(std::malloc(std::max<std::size_t>(length, 1) * sizeof(char16_t)));
    if (joined == nullptr) {
        throw std::bad_alloc();
    }
    m_model.m_lineStarts.resize(lines + 1);
    m_model.m_lineStarts.front() = 0;
    m_model.m_lineStarts.back() = length;
    m_model.m_runs.resize(runs);
    inParallel(pieces.size(), [&](std::size_t k) {
        Piece& piece = pieces[k];
        std::memcpy(joined + piece.offset, piece.out, piece.length * sizeof(char16_t));
        for (std::size_t line = 0; line < piece.lineStarts.size(); ++line) {
            m_model.m_lineStarts[piece.firstLine + line] = piece.offset + piece.lineStarts[line];
        }
        for (std::size_t run = 0; run < piece.runs.size(); ++run) {
            const StyleRun& r = piece.runs[run];
            m_model.m_runs[piece.firstRun + run] =
                StyleRun(piece.offset + r.begin(), r.length(), r.style());
        }
        std::vector<std::uint32_t>().swap(piece.lineStarts);
        std::vector<StyleRun>().swap(piece.runs);
    });
    m_model.m_characters.reset(joined);
}

std::unique_ptr<PageModel> PageParser::parse(std::string_view page, std::size_t pieces,
                                             const StopRequested& stopped) {
    auto model = std::make_unique<PageModel>();
    PageReader reader(page, *model, stopped);
    if (pieces == 0) {
        const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
        pieces =
            std::clamp<std::size_t>(page.size() / PIECE_BYTES, 1, std::min(threads, MAX_PIECES));
    }
    if (!reader.readContent(pieces)) {
        return nullptr;
    }
    reader.readTitle();
    reader.takeStyles();
    return model;
}

} // namespace quelltruhe
