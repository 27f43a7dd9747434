#pragma once
// The line scan written out literally: the line is edited in place with the text primitives and
// words are found by walking the lists. Slow on purpose; the tests hold highlightLine to it.

#include <string>

namespace quelltruhe {

class Vocabulary;

std::string referenceHighlightLine(const std::string& line, const Vocabulary& vocabulary);

} // namespace quelltruhe
