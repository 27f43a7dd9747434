/*
 * Sorts bytes into UTF-8 or Windows-1252, decodes them for the widgets and encodes edited text
 * back. encodingOf makes the choice for whatever is read: decodeText skips the mark it found and
 * hands the rest to decodePiece, while shownName decodes a name with its mark left in. Paths and
 * lines are cut into parts first, so that each part gets a choice of its own. On the way back,
 * encodeText follows the encoding it is given, with UTF-8 as the way out for characters without a
 * Windows-1252 byte.
 */
#include "ui/TextCodec.h"

#include "highlight/SourceDecoding.h"
#include "highlight/Windows1252.h"

#include <QStringDecoder>
#include <optional>

namespace quelltruhe {
namespace {

QString decodeWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(QChar(windows1252Character(byte)));
    }
    return text;
}

std::optional<char> windows1252Byte(QChar c) {
    const char16_t code = c.unicode();
    // These codes equal their byte: 0xE4, the letter ä, stays 0xE4. Codes from 0x80 to 0x9F have
    // to be looked up in the table like any other.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < windows1252HighControlRange.size(); ++i) {
        if (windows1252HighControlRange[i] == code) {
            // The index is the distance from 0x80: the euro sign comes first in the high range of
            // Windows-1252, so i is 0 and the byte 0x80.
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::optional<std::string> encodeWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const std::optional<char> byte = windows1252Byte(c);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string encodeUtf8(const QString& text, bool byteOrderMark) {
    const QByteArray utf8 = text.toUtf8();
    std::string bytes(byteOrderMark ? utf8ByteOrderMark : std::string_view());
    bytes.append(utf8.constData(), std::size_t(utf8.size()));
    return bytes;
}

bool isAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

TextEncoding encodingOf(std::string_view bytes) {
    const bool byteOrderMark = bytes.starts_with(utf8ByteOrderMark);
    const std::string_view body = byteOrderMark ? bytes.substr(utf8ByteOrderMark.size()) : bytes;
    // Pure ASCII has to be caught before the UTF-8 test, which it would pass as well; an empty
    // text also ends here.
    if (!byteOrderMark && isAscii(body)) {
        return {TextEncoding::Kind::Windows1252, false};
    }
    if (isValidUtf8(body)) {
        return {TextEncoding::Kind::Utf8, byteOrderMark};
    }
    // The mark bytes are then ordinary Windows-1252 characters and stay in the text.
    return {TextEncoding::Kind::Windows1252, false};
}

std::size_t markLength(TextEncoding encoding) {
    return encoding.byteOrderMark ? utf8ByteOrderMark.size() : 0;
}

QString decodePiece(std::string_view piece, TextEncoding::Kind kind) {
    if (kind == TextEncoding::Kind::Windows1252) {
        return decodeWindows1252(piece);
    }
    // ConvertInitialBom keeps a further mark as a character instead of dropping it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The decoder is new for each call and remembers no half character from the piece before.
    return decoder.decode(QByteArrayView(piece.data(), qsizetype(piece.size())));
}

DecodedText decodeText(std::string_view bytes) {
    const TextEncoding encoding = encodingOf(bytes);
    return {decodePiece(bytes.substr(markLength(encoding)), encoding.kind), encoding};
}

QString shownName(std::string_view name) {
    return decodePiece(name, encodingOf(name).kind);
}

namespace {

// Each part of `text` between separators shown on its own, the parts joined by `shownSeparator`.
QString shownParts(std::string_view text, std::string_view separator, QStringView shownSeparator,
                   QString (*showPart)(std::string_view)) {
    QString shown;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(separator, begin);
        // For the last part, end is npos and substr cuts the length to what is left; "a/" gives
        // "a" and an empty part, which keeps the final separator.
        shown += showPart(text.substr(begin, end - begin));
        if (end == std::string_view::npos) {
            return shown;
        }
        shown += shownSeparator;
        begin = end + separator.size();
    }
}

} // namespace

QString shownPath(std::string_view path) {
    return shownParts(path, "/", u"/", shownName);
}

QString shownLines(std::string_view text) {
    return shownParts(text, "\r\n", u"\n", shownPath);
}

bool fitsEncoding(const QString& text, TextEncoding encoding) {
    if (encoding.kind == TextEncoding::Kind::Utf8) {
        return true;
    }
    // Goes by UTF-16 units, so a character beyond U+FFFF, held as two surrogates, does not fit.
    for (const QChar c : text) {
        if (!windows1252Byte(c)) {
            return false;
        }
    }
    return true;
}

std::string encodeText(const QString& text, TextEncoding encoding) {
    if (encoding.kind == TextEncoding::Kind::Windows1252) {
        // A single character without a byte turns the whole text into UTF-8, since a file has one
        // encoding throughout.
        if (std::optional<std::string> bytes = encodeWindows1252(text)) {
            return *bytes;
        }
        return encodeUtf8(text, true);
    }
    return encodeUtf8(text, encoding.byteOrderMark);
}

} // namespace quelltruhe
