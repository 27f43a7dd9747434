#pragma once
// What each byte of a source line is to the highlighter. The scan is defined on the escaped
// line, but runs on the line as it is; each class says what its bytes are there:
//   Separator  one of the separators other than ";"
//   Tab        four spaces, all separators
//   Escape     "&", "<" or ">": the separator "&", then the letters and the ";" of the entity.
//              That ";" never starts a comment, and a ";" of the line is never taken for one.
//   Semicolon  ";", which starts a comment wherever the scan looks at it
//   Quote, Hash  start a string or a constant
//   Ordinary   everything else, carriage returns and bytes above 0x7F included

#include <array>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelltruhe {

enum class ByteClass : unsigned char { Ordinary, Separator, Tab, Escape, Semicolon, Quote, Hash };

inline constexpr std::array<ByteClass, 256> byteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (const char c : std::string_view("+-*/(),|.=! %"))
        classes[static_cast<unsigned char>(c)] = ByteClass::Separator;
    for (const char c : std::string_view("&<>"))
        classes[static_cast<unsigned char>(c)] = ByteClass::Escape;
    classes['\t'] = ByteClass::Tab;
    classes[';'] = ByteClass::Semicolon;
    classes['"'] = ByteClass::Quote;
    classes['#'] = ByteClass::Hash;
    return classes;
}();

constexpr ByteClass byteClassOf(char c) {
    return byteClasses[static_cast<unsigned char>(c)];
}

// Ends a line of a file: LF, CR (alone or before LF) and the zero byte. Inside a line handed over
// on its own, a carriage return is an Ordinary byte.
constexpr bool endsLine(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

#if defined(__SSE2__)
// endsLine on sixteen bytes at once: 0xFF for each byte that ends a line, 0 for the others.
inline __m128i lineEndBytes(__m128i x) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n')),
                                     _mm_cmpeq_epi8(x, _mm_set1_epi8('\r'))),
                        _mm_cmpeq_epi8(x, _mm_setzero_si128()));
}
#endif

// Where the line after the line end at `end` of `bytes` begins: CR LF is one line end.
constexpr std::size_t nextLineStart(std::string_view bytes, std::size_t end) {
    return bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2
                                                                                  : end + 1;
}

// Begins with a separator on the escaped line: ends a word or a constant.
constexpr bool beginsWithSeparator(ByteClass c) {
    return c == ByteClass::Separator || c == ByteClass::Tab || c == ByteClass::Escape ||
           c == ByteClass::Semicolon;
}

// Separators and nothing more, so that a run of separators goes on over them; the "&" of an
// entity is followed by a letter, so it can only end a run.
constexpr bool isPlainSeparator(ByteClass c) {
    return c == ByteClass::Separator || c == ByteClass::Tab || c == ByteClass::Semicolon;
}

// Opens a string, comment or constant where the scan meets it.
constexpr bool opensSpan(ByteClass c) {
    return c == ByteClass::Semicolon || c == ByteClass::Quote || c == ByteClass::Hash;
}

} // namespace quelltruhe
