#pragma once
// Bytes from files to characters for the widgets and back. A text that is valid UTF-8 is UTF-8,
// except that a pure ASCII text without a byte-order mark counts as Windows-1252, the form the
// PureBasic IDE gives a file without a mark; any other text is Windows-1252, whose five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, so every byte sequence decodes and encodes back to itself.

#include <QString>
#include <cstddef>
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

// The encoding decodeText finds for `bytes`, found without decoding them.
TextEncoding encodingOf(std::string_view bytes);
// How many bytes at the start of a text in `encoding` are its mark, no characters.
std::size_t markLength(TextEncoding encoding);
// The characters of `piece`, a part of such a text after its mark that ends with a character.
QString decodePiece(std::string_view piece, TextEncoding::Kind kind);

// A file or folder name for the widgets, read by the same rule as a text, so that a name from an
// old Windows system shows its umlauts; every byte stays a character, a leading mark included.
// Only for showing: the name's bytes are what opens the file.
QString shownName(std::string_view name);
// A path for the widgets: each part between "/" shown as shownName shows it, since a folder made
// on one system may hold files from another.
QString shownPath(std::string_view path);
// A program text whose lines, separated by CR LF, may each be a path: each line shown as shownPath
// shows it, the lines separated by LF. A line of UTF-8 reads the same either way.
QString shownLines(std::string_view text);

// Whether encodeText can write `text` as `encoding` says: always for UTF-8; for Windows-1252
// when every character has a byte there.
bool fitsEncoding(const QString& text, TextEncoding encoding);

// Encodes as `encoding` says; a text Windows-1252 cannot hold is written as UTF-8 with a
// byte-order mark instead (the IDE would read UTF-8 without one as Windows-1252).
std::string encodeText(const QString& text, TextEncoding encoding);

} // namespace quelltruhe
