// Throughput of the page builder on generated PureBasic source, and the cost of one very long
// line against the same bytes as ordinary lines. bytes_per_second is printed in binary units:
// 286 M/s there is 300 MB/s.

#include "PureBasicCorpus.h"
#include "highlight/LineHighlighter.h"
#include "highlight/LineSplitting.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace quelltruhe {
namespace {

constexpr std::size_t corpusBytes = 8 * 1024 * 1024;
constexpr unsigned corpusSeed = 1230;
// An archive as long-time users have it: many files of a few KB, some much larger, about 8 MB in
// all, beside the sample archive's files.
constexpr int archiveFiles = 979;
constexpr double medianFileBytes = 4000;

// The source files live in a temporary folder for the whole run.
class Corpus {
  public:
    Corpus() {
        std::string pattern = std::filesystem::temp_directory_path() / "quelltruhe-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        const std::string source = generatePureBasicSource(corpusBytes, Comments::With, corpusSeed);
        m_withComments = write("corpus.pb", source);
        // Without comments, so that one long line is not one long comment; its line ends become
        // two spaces, which keeps the bytes and the words the same.
        m_lines = generatePureBasicSource(corpusBytes, Comments::Without, corpusSeed);
        m_oneLine = m_lines;
        for (std::size_t at = m_oneLine.find("\r\n"); at != std::string::npos;
             at = m_oneLine.find("\r\n", at))
            m_oneLine.replace(at, 2, "  ");
        m_linesFile = write("lines.pb", m_lines);
        m_oneLineFile = write("one-line.pb", m_oneLine);
        writeArchive();
    }
    Corpus(const Corpus&) = delete;
    Corpus& operator=(const Corpus&) = delete;
    ~Corpus() { std::filesystem::remove_all(m_folder); }

    // Made on first use, which comes before a benchmark's clock starts: writing the files takes
    // longer than a round, and a short run's first round would count it.
    static const Corpus& instance() {
        static const Corpus corpus;
        return corpus;
    }

    const std::string& withCommentsFile() const { return m_withComments; }
    const std::string& linesFile() const { return m_linesFile; }
    const std::string& oneLineFile() const { return m_oneLineFile; }
    const std::vector<std::string>& archive() const { return m_archive; }
    const std::string& lines() const { return m_lines; }
    const std::string& oneLine() const { return m_oneLine; }

  private:
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = m_folder / name;
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    void writeArchive() {
        std::mt19937 random(corpusSeed);
        std::lognormal_distribution<double> fileBytes(std::log(medianFileBytes), 1.2);
        for (int i = 0; i < archiveFiles; ++i) {
            const auto bytes = static_cast<std::size_t>(fileBytes(random));
            m_archive.push_back(
                write("archive-" + std::to_string(i) + ".pb",
                      generatePureBasicSource(bytes, Comments::With,
                                              corpusSeed + static_cast<unsigned>(i))));
        }
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(QUELLTRUHE_DEMO_DIR "/Archiv"))
            if (entry.is_regular_file())
                m_archive.push_back(entry.path());
    }

    std::filesystem::path m_folder;
    std::string m_withComments;
    std::string m_lines;
    std::string m_oneLine;
    std::vector<std::string> m_archive;
    std::string m_linesFile;
    std::string m_oneLineFile;
};

std::int64_t archiveBytes() {
    std::int64_t bytes = 0;
    for (const std::string& path : Corpus::instance().archive())
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    return bytes;
}

void buildPage(benchmark::State& state, const std::string& path) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSourcePage(path, vocabulary));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_BuildSourcePage(benchmark::State& state) {
    buildPage(state, Corpus::instance().withCommentsFile());
}

// Every file of the archive once per round, as a reader going through it would.
void BM_BuildSourcePageArchive(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::vector<std::string>& archive = Corpus::instance().archive();
    for (auto _ : state)
        for (const std::string& path : archive)
            benchmark::DoNotOptimize(buildSourcePage(path, vocabulary));
    state.SetBytesProcessed(state.iterations() * archiveBytes());
    state.counters["files"] = static_cast<double>(archive.size());
}

// Where the archive's time goes. Reading alone: opening, reading and closing each file, which
// no page builder can save.
void BM_ReadArchive(benchmark::State& state) {
    const std::vector<std::string>& archive = Corpus::instance().archive();
    for (auto _ : state)
        for (const std::string& path : archive) {
            std::size_t size = 0;
            std::error_code error;
            benchmark::DoNotOptimize(readChunks(
                path, size, [](std::string_view chunk) { benchmark::DoNotOptimize(chunk.data()); },
                error));
        }
    state.SetBytesProcessed(state.iterations() * archiveBytes());
}

// The archive with a vocabulary that knows no word: every word is still looked up, none is
// marked, so the difference to BM_BuildSourcePageArchive is what marking the words costs.
void BM_BuildSourcePageArchiveNoWords(benchmark::State& state) {
    const Vocabulary vocabulary;
    const std::vector<std::string>& archive = Corpus::instance().archive();
    for (auto _ : state)
        for (const std::string& path : archive)
            benchmark::DoNotOptimize(buildSourcePage(path, vocabulary));
    state.SetBytesProcessed(state.iterations() * archiveBytes());
}

void BM_BuildSourcePageOrdinaryLines(benchmark::State& state) {
    buildPage(state, Corpus::instance().linesFile());
}

void BM_BuildSourcePageOneLine(benchmark::State& state) {
    buildPage(state, Corpus::instance().oneLineFile());
}

// The highlighter alone, without reading: the same bytes as lines and as one line.
void BM_HighlightOrdinaryLines(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::string& text = Corpus::instance().lines();
    std::vector<std::string_view> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(std::string_view(text).substr(start, end - start));
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const std::string_view line : lines)
            appendHighlightedLine(out, line, vocabulary);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_HighlightOneLine(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::string& line = Corpus::instance().oneLine();
    std::string out;
    for (auto _ : state) {
        out.clear();
        appendHighlightedLine(out, line, vocabulary);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}

BENCHMARK(BM_BuildSourcePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageArchiveNoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageOrdinaryLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightOrdinaryLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightOneLine)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quelltruhe

BENCHMARK_MAIN();
