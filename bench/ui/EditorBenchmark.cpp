// The editor with the page's colours beside the editor without them, on a generated 20 MB
// source: setting the text until its first lines are painted, until the whole text is in the
// document, one page down until painted, and a key typed there; and a key typed at the end of
// one long line.
//
// Runs on the platform Qt is given; without QT_QPA_PLATFORM and without a display it uses
// "offscreen".

#include "WindowProbe.h"
#include "bench/highlight/PureBasicCorpus.h"
#include "highlight/Vocabulary.h"
#include "ui/Editor.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace quelltruhe {
namespace {

const std::string& source() {
    static const std::string text = generatePureBasicSource(20'000'000, Comments::With, 7);
    return text;
}

// The editor as the Edit tab holds it, coloured or not.
std::unique_ptr<Editor> makeEditor(bool coloured, const Vocabulary& vocabulary) {
    auto editor = std::make_unique<Editor>();
    editor->setFont(QFont(QStringLiteral("Courier New"), 10));
    editor->resize(617, 501);
    if (coloured) {
        editor->colourWith(vocabulary);
    }
    editor->show();
    (void)QTest::qWaitForWindowExposed(editor.get()); // a benchmark, not a test: paints anyway
    return editor;
}

// Until the first lines are painted (`whole` false) or the whole text is in the document.
void openInEditor(benchmark::State& state, bool whole) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::unique_ptr<Editor> editor = makeEditor(state.range(0) != 0, vocabulary);
    const std::string& text = source(); // generated outside the timing
    for (auto _ : state) {
        editor->setEditorText(text);
        if (whole) {
            editor->ensureFilled();
        }
        editor->viewport()->repaint();
        state.PauseTiming();
        editor->setEditorText({});
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source().size()));
}

void BM_OpenInEditor(benchmark::State& state) {
    openInEditor(state, false);
}

void BM_FillEditor(benchmark::State& state) {
    openInEditor(state, true);
}

// The editor with the whole of `text` in its document.
std::unique_ptr<Editor> filledEditor(bool coloured, const Vocabulary& vocabulary,
                                     const std::string& text) {
    std::unique_ptr<Editor> editor = makeEditor(coloured, vocabulary);
    editor->setEditorText(text);
    editor->ensureFilled();
    return editor;
}

// Each round, `key` pressed in `editor` (already painted) until it is painted again.
void pressEachRound(benchmark::State& state, Editor& editor, Qt::Key key) {
    editor.viewport()->repaint();
    for (auto _ : state) {
        QTest::keyClick(&editor, key);
        editor.viewport()->repaint();
    }
}

// At the middle of the 20 MB source: one page down, or a key typed there.
void pressInMiddleOfSource(benchmark::State& state, Qt::Key key) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    const std::unique_ptr<Editor> editor = filledEditor(state.range(0) != 0, vocabulary, source());
    editor->goToLine(editor->document()->blockCount() / 2);
    pressEachRound(state, *editor, key);
}

void BM_PageDownInEditor(benchmark::State& state) {
    pressInMiddleOfSource(state, Qt::Key_PageDown);
}

void BM_TypeInEditor(benchmark::State& state) {
    pressInMiddleOfSource(state, Qt::Key_1);
}

// One line of the given length in kB: a character typed at its end, until painted.
void BM_TypeAtEndOfLongLine(benchmark::State& state) {
    const Vocabulary vocabulary = Vocabulary::builtIn();
    std::string line = "Data.s ";
    while (line.size() < std::size_t(state.range(1)) * 1000)
        line += "\"" + std::to_string(line.size()) + "\",";
    const std::unique_ptr<Editor> editor = filledEditor(state.range(0) != 0, vocabulary, line);
    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    pressEachRound(state, *editor, Qt::Key_1);
}

BENCHMARK(BM_TypeInEditor)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAtEndOfLongLine)
    ->ArgNames({"coloured", "kB"})
    ->ArgsProduct({{0, 1}, {5, 100, 1000}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInEditor)
    ->ArgName("coloured")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEditor)
    ->ArgName("coloured")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownInEditor)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    return quelltruhe::runBenchmarks(argc, argv);
}
