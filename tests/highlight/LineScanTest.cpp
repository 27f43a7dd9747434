/*
 * Checks that the vector forms of the line scan make the same calls on their sink as the portable
 * form. Each form scans the same padded text into its own logging sink, which turns the calls into
 * one string, and the strings are compared. Generated single lines go through first, then runs of
 * lines.
 */
#include "highlight/LineScan.h"

#include "RandomLines.h"
#include "highlight/LinePadding.h"

#include <gtest/gtest.h>
#include <string>

namespace quelltruhe {
namespace {

// Built on first use and shared by the generator and the scans, so the generated lines suit the
// words looked up.
const Vocabulary& vocabulary() {
    static const Vocabulary words = vocabularyForRandomLines();
    return words;
}

// Writes down everything the scan hands its sink.
class LoggingSink {
  public:
    // Copied bytes carry no mark, so two forms may split the same text into different copy calls
    // and still agree.
    void copy(const char* bytes, std::size_t length) { m_log.append(bytes, length); }
    void replaced(char c) { m_log += "[r" + std::string(1, c) + "]"; }
    void tabs(std::size_t count) { m_log += "[t" + std::to_string(count) + "]"; }
    // The position is followed directly by the character: '&' at 3 is logged as [e3&].
    void entity(std::size_t at, char c) { m_log += "[e" + std::to_string(at) + c + "]"; }
    void open(SpanClass spanClass, std::size_t at) {
        m_log += "[o" + std::string(spanClassName(spanClass)) + std::to_string(at) + "]";
    }
    void openAfterEntity(SpanClass spanClass) {
        m_log += "[oe" + std::string(spanClassName(spanClass)) + "]";
    }
    void close(std::size_t at) { m_log += "[c" + std::to_string(at) + "]"; }
    // Logged as its separate steps, so a form that calls word agrees with one that calls copy,
    // open and close. For the line "x If" with copied 0, start 2 and end 4, the log gets "x ", the
    // opening mark for 2, "If" and [c4]. The offsets must not decrease from copied to end, or the
    // unsigned lengths wrap around.
    void word(SpanClass spanClass, const char* line, std::size_t copied, std::size_t start,
              std::size_t end) {
        copy(line + copied, start - copied);
        open(spanClass, start);
        copy(line + start, end - start);
        close(end);
    }
    void lineEnd() { m_log += "[n]"; }

    const std::string& log() const { return m_log; }

  private:
    std::string m_log;
};

// The page uses the widest masks the processor has; the other forms, which the other tests then
// do not reach, must hand the sink the same, for single lines and for runs of them.
template <lineScan::Scope scope> void expectEveryFormAgrees(const std::string& text, int i) {
#if defined(__x86_64__)
    std::string padded = text;
    padded.resize(text.size() + linePadding);
    const std::string_view view = std::string_view(padded).substr(0, text.size());
    LoggingSink portable;
    lineScan::scanPortable<scope>(view, portable, vocabulary());
    // No processor check here: the caller must have made sure of AVX2, as the test below does by
    // skipping.
    LoggingSink avx2;
    lineScan::scanAvx2<scope>(view, avx2, vocabulary());
    ASSERT_EQ(portable.log(), avx2.log()) << i << ": \"" << visible(text) << '"';
    if (processorHasAvx512()) {
        LoggingSink avx512;
        lineScan::scanAvx512<scope>(view, avx512, vocabulary());
        ASSERT_EQ(portable.log(), avx512.log()) << i << " (AVX-512): \"" << visible(text) << '"';
    }
#endif
}

TEST(LineScan, EveryFormScansAsThePortableOneDoes) {
#if defined(__x86_64__)
    if (!processorHasAvx2())
        GTEST_SKIP() << "no AVX2: the portable scan is the one the other tests see";
    RandomLines lines(vocabulary());
    // A fatal failure in the helper only returns from the helper; the wrapper is what ends the
    // test at the first mismatch.
    for (int i = 0; i < 120000; ++i)
        ASSERT_NO_FATAL_FAILURE(expectEveryFormAgrees<lineScan::Scope::Line>(lines.next(), i));
    for (int i = 0; i < 20000; ++i)
        ASSERT_NO_FATAL_FAILURE(expectEveryFormAgrees<lineScan::Scope::Run>(lines.nextRun(), i));
#else
    GTEST_SKIP() << "only x86-64 has more than one scan";
#endif
}

} // namespace
} // namespace quelltruhe
