#include "ui/TextCodec.h"

#include "highlight/Windows1252.h"

#include <QStringDecoder>
#include <optional>

namespace quelltruhe {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<QString> decodeUtf8Exactly(std::string_view bytes) {
    // ConvertInitialBom keeps a further mark as a character instead of dropping it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QString text = decoder.decode(raw);
    if (decoder.hasError() || text.toUtf8() != raw) {
        return std::nullopt;
    }
    return text;
}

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
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < windows1252HighControlRange.size(); ++i) {
        if (windows1252HighControlRange[i] == code) {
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
    std::string bytes(byteOrderMark ? BYTE_ORDER_MARK : std::string_view());
    bytes.append(utf8.constData(), std::size_t(utf8.size()));
    return bytes;
}

} // namespace

DecodedText decodeText(std::string_view bytes) {
    const bool byteOrderMark = bytes.starts_with(BYTE_ORDER_MARK);
    const std::string_view body = byteOrderMark ? bytes.substr(BYTE_ORDER_MARK.size()) : bytes;
    if (std::optional<QString> text = decodeUtf8Exactly(body)) {
        return {*text, {TextEncoding::Kind::Utf8, byteOrderMark}};
    }
    // The mark bytes are then ordinary Windows-1252 characters and stay in the text.
    return {decodeWindows1252(bytes), {TextEncoding::Kind::Windows1252, false}};
}

std::string encodeText(const QString& text, TextEncoding encoding) {
    if (encoding.kind == TextEncoding::Kind::Windows1252) {
        if (std::optional<std::string> bytes = encodeWindows1252(text)) {
            return *bytes;
        }
    }
    return encodeUtf8(text, encoding.byteOrderMark);
}

} // namespace quelltruhe
