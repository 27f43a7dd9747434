#pragma once
// Bytes from files to characters for the widgets and back. A text that is valid UTF-8 is UTF-8;
// any other text is Windows-1252, whose five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the control characters of the same number, so every byte sequence decodes and encodes back
// to itself.

#include <QString>
#include <string>
#include <string_view>

namespace quelltruhe {

struct TextEncoding {
    enum class Kind { Utf8, Windows1252 };
    Kind kind = Kind::Utf8;
    // A UTF-8 text that began with EF BB BF; the mark is not part of the decoded characters.
    bool byteOrderMark = false;

    bool operator==(const TextEncoding&) const = default;
};

struct DecodedText {
    QString text;
    TextEncoding encoding;
};

DecodedText decodeText(std::string_view bytes);

// Encodes as `encoding` says; a text Windows-1252 cannot hold is written as UTF-8 instead.
std::string encodeText(const QString& text, TextEncoding encoding);

} // namespace quelltruhe
