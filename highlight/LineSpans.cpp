#include "highlight/LineSpans.h"

#include "highlight/LinePadding.h"
#include "highlight/LineScan.h"

#include <string>

namespace quelltruhe {

namespace {

// The scan's sink that keeps only where spans begin and end.
class SpanRecorder {
  public:
    explicit SpanRecorder(std::vector<Span>& spans) : m_spans(&spans) {}

    void copy(const char*, std::size_t) {}
    void replaced(char) {}
    void tabs(std::size_t) {}
    void entity(std::size_t at, char) { m_entityAt = at; }
    void open(SpanClass spanClass, std::size_t at) { m_spans->push_back({spanClass, at, at}); }
    void openAfterEntity(SpanClass spanClass) { open(spanClass, m_entityAt); }
    void close(std::size_t at) { m_spans->back().end = at; }
    void word(SpanClass spanClass, const char*, std::size_t, std::size_t start, std::size_t end) {
        m_spans->push_back({spanClass, start, end});
    }

  private:
    std::vector<Span>* m_spans; // a pointer, as the scan copies its sink
    std::size_t m_entityAt = 0;
};

} // namespace

void lineSpans(std::string_view line, const Vocabulary& vocabulary, std::vector<Span>& spans) {
    spans.clear();
    // Kept from call to call, so that the lines of a view allocate it once.
    thread_local std::string padded;
    padded.assign(line);
    padded.resize(line.size() + linePadding);
    SpanRecorder recorder(spans);
    lineScan::scanLine(std::string_view(padded).substr(0, line.size()), recorder, vocabulary);
}

std::vector<Span> lineSpans(std::string_view line, const Vocabulary& vocabulary) {
    std::vector<Span> spans;
    lineSpans(line, vocabulary, spans);
    return spans;
}

} // namespace quelltruhe
