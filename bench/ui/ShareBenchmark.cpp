// Export as PDF of a generated 1 MB and 20 MB source, offscreen, from the source's bytes to the
// complete file. /usr/bin/time shows its peak memory.

#include "WindowProbe.h"
#include "bench/highlight/PureBasicCorpus.h"
#include "highlight/Vocabulary.h"
#include "ui/share/SharePages.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace quelltruhe {
namespace {

void BM_ExportPdf(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::string text =
        generatePureBasicSource(static_cast<std::size_t>(state.range(0)), Comments::With, 7);
    QTemporaryDir folder;
    for (auto _ : state) {
        QString reason;
        if (writeSharePdf(
                folder.filePath(QStringLiteral("Probe.pdf")), exportPageLayout(), text,
                QStringLiteral("Probe.pb"), vocabulary, [](double) { return true; },
                reason) != SharePaint::Done)
            state.SkipWithError("the PDF was not written");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
// One round each: the large one takes half a minute.
BENCHMARK(BM_ExportPdf)
    ->Arg(1'000'000)
    ->Arg(20'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    return quelltruhe::runBenchmarks(argc, argv);
}
