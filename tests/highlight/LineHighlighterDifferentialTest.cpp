/*
 * Compares the highlighter with a reference implementation on generated lines, and the
 * highlighting of whole runs with that of their single lines. The second test builds on the first:
 * it takes highlightLine as correct, which the first one checks against the reference.
 */
#include "RandomLines.h"
#include "ReferenceHighlighter.h"
#include "highlight/AppendBuffer.h"
#include "highlight/LineHighlighter.h"
#include "highlight/LinePadding.h"
#include "highlight/LineSplitting.h"
#include "highlight/PaddedLineHighlighter.h"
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
        // The assertion ends the test at the first mismatch, so one line is reported instead of
        // thousands.
        ASSERT_EQ(highlightLine(line, vocabulary), referenceHighlightLine(line, vocabulary))
            << "line " << i << ": \"" << visible(line) << '"';
    }
}

// The page builder scans the whole lines of a read at once: each must come out as on its own.
TEST(LineHighlighterDifferential, RunsOfLinesMatchTheLinesOneByOne) {
    const Vocabulary vocabulary = vocabularyForRandomLines();
    RandomLines lines(vocabulary);
    for (int i = 0; i < 20000; ++i) {
        const std::string run = lines.nextRun();
        std::string padded = run;
        // The added bytes are zero; the views below stop before them, so they can be read but are
        // not part of the run.
        padded.resize(run.size() + linePadding);
        std::string page;
        {
            AppendBuffer out(page, 0);
            appendHighlightedPaddedRun(out, std::string_view(padded).substr(0, run.size()),
                                       vocabulary);
        }
        std::string oneByOne;
        const auto highlight = [&](std::string_view line) {
            // The run's output is expected to have CR LF after each line, whatever ended it in the
            // input.
            oneByOne += highlightLine(line, vocabulary) + "\r\n";
        };
        forEachLineOfRun(std::string_view(padded).substr(0, run.size()), highlight);
        ASSERT_EQ(page, oneByOne) << "run " << i << ": \"" << visible(run) << '"';
    }
}

} // namespace
} // namespace quelltruhe
