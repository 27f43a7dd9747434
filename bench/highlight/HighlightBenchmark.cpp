// Throughput of the page builder on generated PureBasic source, and the cost of one very long
// line against the same bytes as ordinary lines. bytes_per_second is printed in binary units:
// 286 M/s there is 300 MB/s.

#include "CorpusFolder.h"
#include "highlight/LineHighlighter.h"
#include "highlight/LineSplitting.h"
#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelltruhe {
namespace {

void buildPage(benchmark::State& state, const std::string& path) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSourcePage(path, vocabulary));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_BuildSourcePage(benchmark::State& state) {
    buildPage(state, CorpusFolder::instance().withCommentsFile());
}

// Every file of the archive once per round, as a reader going through it would.
void BM_BuildSourcePageArchive(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::vector<std::string>& archive = CorpusFolder::instance().archive();
    for (auto _ : state)
        for (const std::string& path : archive)
            benchmark::DoNotOptimize(buildSourcePage(path, vocabulary));
    state.SetBytesProcessed(state.iterations() * CorpusFolder::instance().archiveBytes());
    state.counters["files"] = static_cast<double>(archive.size());
}

// Where the archive's time goes. Reading alone: opening, reading and closing each file, which
// no page builder can save.
void BM_ReadArchive(benchmark::State& state) {
    const std::vector<std::string>& archive = CorpusFolder::instance().archive();
    for (auto _ : state)
        for (const std::string& path : archive) {
            std::size_t size = 0;
            std::error_code error;
            benchmark::DoNotOptimize(readChunks(
                path, size, [](std::string_view chunk) { benchmark::DoNotOptimize(chunk.data()); },
                error));
        }
    state.SetBytesProcessed(state.iterations() * CorpusFolder::instance().archiveBytes());
}

// The archive with a vocabulary that knows no word: every word is still looked up, none is
// marked, so the difference to BM_BuildSourcePageArchive is what marking the words costs.
void BM_BuildSourcePageArchiveNoWords(benchmark::State& state) {
    const Vocabulary vocabulary;
    const std::vector<std::string>& archive = CorpusFolder::instance().archive();
    for (auto _ : state)
        for (const std::string& path : archive)
            benchmark::DoNotOptimize(buildSourcePage(path, vocabulary));
    state.SetBytesProcessed(state.iterations() * CorpusFolder::instance().archiveBytes());
}

void BM_BuildSourcePageOrdinaryLines(benchmark::State& state) {
    buildPage(state, CorpusFolder::instance().linesFile());
}

void BM_BuildSourcePageOneLine(benchmark::State& state) {
    buildPage(state, CorpusFolder::instance().oneLineFile());
}

// The highlighter alone, without reading: the same bytes as lines and as one line.
void BM_HighlightOrdinaryLines(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::string& text = CorpusFolder::instance().lines();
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
    const std::string& line = CorpusFolder::instance().oneLine();
    std::string out;
    for (auto _ : state) {
        out.clear();
        appendHighlightedLine(out, line, vocabulary);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}

// A long "list.txt" as start-up reads it: its names appended to the built-in vocabulary.
void BM_AppendListNames(benchmark::State& state) {
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        names.push_back("ListName" + std::to_string(i));
    for (auto _ : state) {
        Vocabulary vocabulary = Vocabulary::builtIn();
        for (const std::string& name : names)
            vocabulary.appendBuiltinName(name);
        benchmark::DoNotOptimize(vocabulary);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BuildSourcePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageArchiveNoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageOrdinaryLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourcePageOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightOrdinaryLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendListNames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quelltruhe

BENCHMARK_MAIN();
