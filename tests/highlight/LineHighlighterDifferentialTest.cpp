#include "RandomLines.h"
#include "ReferenceHighlighter.h"
#include "highlight/LineHighlighter.h"
#include "highlight/Vocabulary.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelltruhe {
namespace {

TEST(LineHighlighterDifferential, RandomLinesMatchTheLiteralScan) {
    const Vocabulary vocabulary = vocabularyForRandomLines();
    RandomLines lines(vocabulary);
    for (int i = 0; i < 120000; ++i) {
        const std::string line = lines.next();
        ASSERT_EQ(highlightLine(line, vocabulary), referenceHighlightLine(line, vocabulary))
            << "line " << i << ": \"" << visible(line) << '"';
    }
}

} // namespace
} // namespace quelltruhe
