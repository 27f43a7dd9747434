// The window's speed on this machine (start-up is FileListBenchmark's): a click on
// a source of 431 KB, 4 MB and 20 MB and on 5 MB of double quotes to its painted page, with page
// steps and peak memory (fresh processes, optionally beside another revision); how long the window
// is held up by leaving a large text for a small one and by typing in Find in Archive; and the
// processor time an idle window takes.
//
// Runs on the platform Qt is given; without QT_QPA_PLATFORM and without a display it uses
// "offscreen".

#include "WindowProbe.h"
#include "ui/Editor.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quelltruhe {
namespace {

// A source of at least `bytes`, made of the sample archive's files over and over.
QByteArray largeSource(qsizetype bytes) {
    QByteArray samples;
    for (const char* name : {"Primzahlen.pb", "Fenster.pb", "Mehrwertsteuer.pb", "Hallo Welt.pb"}) {
        QFile file(QStringLiteral(QUELLTRUHE_DEMO_DIR "/Archiv/") + QString::fromUtf8(name));
        if (file.open(QIODevice::ReadOnly)) {
            samples += file.readAll();
        }
    }
    QByteArray source;
    while (source.size() < bytes) {
        source += samples;
    }
    return source;
}

// A working folder with the given sources in its archive, and the program's window on it.
class LargeArchive {
  public:
    explicit LargeArchive(const std::vector<std::pair<QString, QByteArray>>& files)
        : m_previous(QDir::currentPath()) {
        QDir(m_folder.path()).mkdir(QStringLiteral("Archiv"));
        for (const auto& [name, bytes] : files) {
            QFile file(m_folder.filePath(QStringLiteral("Archiv/") + name));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                std::abort();
            }
        }
        QDir::setCurrent(m_folder.path());
        m_session = std::make_unique<Session>();
        if (!m_session->start() || !QTest::qWaitForWindowExposed(&m_session->window())) {
            std::abort();
        }
    }
    ~LargeArchive() {
        m_session.reset();
        QDir::setCurrent(m_previous);
    }

    Session& session() { return *m_session; }

  private:
    QTemporaryDir m_folder;
    QString m_previous;
    std::unique_ptr<Session> m_session;
};

int rowNamed(const FileList& list, const std::string& name) {
    for (int row = 0; row < list.itemCount(); ++row) {
        if (list.itemName(row) == name) {
            return row;
        }
    }
    return -1;
}

// Clicks the list's row `name` and runs the commands the click posted.
void clickInList(Session& session, const std::string& name) {
    FileList& list = session.window().fileList();
    const QPoint at = list.visualRect(list.model()->index(rowNamed(list, name), 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    while (!session.queue().empty()) {
        session.iterate();
    }
}

// The sources the page benchmarks open: the size of the largest real source, two generated
// giants, and a pathological line of nothing but double quotes.
QByteArray sourceOfKind(const std::string& kind) {
    if (kind == "431KB") {
        return largeSource(431 * 1024).left(431 * 1024);
    }
    if (kind == "4MB") {
        return largeSource(4 << 20).left(4 << 20);
    }
    if (kind == "20MB") {
        return largeSource(20 << 20).left(20 << 20);
    }
    return QByteArray(5 << 20, '"');
}

// Whether the view holds the whole page: the earlier view showed a large page progressively,
// today's has it whole once it shows it.
template <class View> bool pageComplete(const View& view) {
    if constexpr (requires { view.isCompleting(); }) {
        return !view.isCompleting();
    } else {
        return true;
    }
}

// Whether the view shows the page last asked for: today's view builds it on another thread, the
// earlier one had it at once.
template <class View> bool pageArrived(const View& view) {
    if constexpr (requires { view.isLoadingPage(); }) {
        return !view.isLoadingPage();
    } else {
        return true;
    }
}

double millisecondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
        .count();
}

// The process's peak resident memory so far, in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return -1;
}

// The longest stretch the program's thread was away from its event loop, seen by a timer that
// wants to run every millisecond.
class Heartbeat : public QObject {
  public:
    Heartbeat() {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { beat(); });
        m_timer.start(1);
        m_last = std::chrono::steady_clock::now();
    }
    double longestGapMs() const { return m_longest; }

  private:
    void beat() {
        m_longest = std::max(m_longest, millisecondsSince(m_last));
        m_last = std::chrono::steady_clock::now();
    }

    QTimer m_timer;
    std::chrono::steady_clock::time_point m_last;
    double m_longest = 0;
};

constexpr int PAGE_STEPS = 15;

// The child process of a page benchmark: opens a source of `kind` by a click on its row, then
// steps through the page with Page Down. Prints the painted time, the longest block, the time
// to the complete page, the slowest and the median page step and the peak memory.
int runPageChild(const std::string& kind) {
    LargeArchive archive({{QStringLiteral("Gross.pb"), sourceOfKind(kind)}});
    Session& session = archive.session();
    HtmlView& view = session.window().htmlView();
    // A paint of the page shown before the click is not the page's.
    PaintWatch watch(*view.viewport(), false, [&view] { return pageArrived(view); });
    Heartbeat heartbeat;
    QTest::qWait(50);
    const auto begin = std::chrono::steady_clock::now();
    clickInList(session, "Gross.pb");
    watch.waitForPaint();
    const double painted = millisecondsSince(begin);
    // A page not complete within a minute counts as never complete (-1).
    while (!pageComplete(view) && millisecondsSince(begin) < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    const double complete = pageComplete(view) ? millisecondsSince(begin) : -1;
    QTest::qWait(50);
    const double blocked = heartbeat.longestGapMs();
    if (session.window().nameField().text() != QStringLiteral("Gross.pb")) {
        return 1;
    }
    std::vector<double> steps;
    view.setFocus();
    for (int step = 0; step < PAGE_STEPS &&
                       view.verticalScrollBar()->value() < view.verticalScrollBar()->maximum();
         ++step) {
        const auto stepBegin = std::chrono::steady_clock::now();
        QTest::keyClick(&view, Qt::Key_PageDown);
        watch.waitForPaint();
        steps.push_back(millisecondsSince(stepBegin));
    }
    std::sort(steps.begin(), steps.end());
    const double slowest = steps.empty() ? -1 : steps.back();
    const double median = steps.empty() ? -1 : steps[steps.size() / 2];
    std::printf("%f %f %f %f %f %f\n", painted, blocked, complete, slowest, median,
                peakMegabytes());
    std::fflush(stdout);
    return 0;
}

// The child process of the editor benchmark: with the Edit tab on show, opens a 20 MB source by a
// click and, once its editor is painted, a small one. Prints the time to the first painted
// editor, the time from the second click to the small file's painted editor and the longest
// block over both.
int runSwitchChild() {
    LargeArchive archive({{QStringLiteral("Gross.pb"), sourceOfKind("20MB")},
                          {QStringLiteral("Klein.pb"), QByteArray("; klein\r\n")}});
    Session& session = archive.session();
    session.window().tabPanel().setCurrentIndex(1);
    QWidget& editor = *session.window().editor().viewport();
    PaintWatch watch(editor, false);
    QTest::qWait(50);
    const auto clickOn = [&](const std::string& name) {
        clickInList(session, name);
        watch.waitForPaint();
    };
    Heartbeat heartbeat;
    const auto begin = std::chrono::steady_clock::now();
    clickOn("Gross.pb");
    const double first = millisecondsSince(begin);
    const auto second = std::chrono::steady_clock::now();
    clickOn("Klein.pb");
    const double switched = millisecondsSince(second);
    QTest::qWait(50);
    if (session.window().nameField().text() != QStringLiteral("Klein.pb")) {
        return 1;
    }
    std::printf("%f %f %f\n", first, switched, heartbeat.longestGapMs());
    std::fflush(stdout);
    return 0;
}

// The child process of the page switch benchmark: on the Sourcecode tab, a click on a 20 MB source
// and, 20 ms after that click's command, while its page is being made, a click on a small one.
// Prints the time from the second click to the small file's painted page, the longest block and
// 1 when the large page was painted at some time (else 0).
int runPageSwitchChild() {
    LargeArchive archive({{QStringLiteral("Gross.pb"), sourceOfKind("20MB")},
                          {QStringLiteral("Klein.pb"), QByteArray("; klein\r\n")}});
    Session& session = archive.session();
    HtmlView& view = session.window().htmlView();
    bool largePageShown = false;
    PaintWatch watch(*view.viewport(), false, [&] {
        largePageShown = largePageShown || view.title() == QStringLiteral("Gross");
        return pageArrived(view);
    });
    QTest::qWait(50);

    Heartbeat heartbeat;
    clickInList(session, "Gross.pb");
    QTest::qWait(20);
    const auto second = std::chrono::steady_clock::now();
    clickInList(session, "Klein.pb");
    watch.waitForPaint();
    const double switched = millisecondsSince(second);
    // Time enough for the large page to be made, were it still made.
    QTest::qWait(500);
    if (view.title() != QStringLiteral("Klein")) {
        return 1;
    }
    std::printf("%f %f %d\n", switched, heartbeat.longestGapMs(), largePageShown ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// The child process of the leave benchmark: a 20 MB source shown in the tab `tab` (the Edit tab
// waits until the whole text is in the editor), then a click on a small file. Prints the time
// from that click to the small file's painted tab, the longest block from the click on and 0.
int runLeaveChild(int tab) {
    LargeArchive archive({{QStringLiteral("Gross.pb"), sourceOfKind("20MB")},
                          {QStringLiteral("Klein.pb"), QByteArray("; klein\r\n")}});
    Session& session = archive.session();
    session.window().tabPanel().setCurrentIndex(tab);
    Editor& editor = session.window().editor();
    QWidget& shown = tab == 1 ? *editor.viewport() : *session.window().htmlView().viewport();
    PaintWatch watch(shown, false);
    QTest::qWait(50);
    clickInList(session, "Gross.pb");
    watch.waitForPaint();
    while (!editor.isFilled() && tab == 1) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QTest::qWait(300);
    Heartbeat heartbeat;
    const auto begin = std::chrono::steady_clock::now();
    clickInList(session, "Klein.pb");
    watch.waitForPaint();
    const double switched = millisecondsSince(begin);
    // Long enough for the text left to be freed.
    QTest::qWait(2000);
    if (session.window().nameField().text() != QStringLiteral("Klein.pb")) {
        return 1;
    }
    std::printf("%f %f 0\n", switched, heartbeat.longestGapMs());
    std::fflush(stdout);
    return 0;
}

// The child process of the search result benchmark: Find in Archive finds a word on the last line
// of a 20 MB source, and Enter opens it. Prints the time from Enter to the painted page with the
// match marked, the longest block from Enter on (and the 2 s after) and 0.
int runResultChild() {
    LargeArchive archive({{QStringLiteral("Gross.pb"), sourceOfKind("20MB") + "Zielwort\r\n"}});
    Session& session = archive.session();
    HtmlView& view = session.window().htmlView();
    PaintWatch watch(*view.viewport(), false, [&view] {
        return pageArrived(view) && view.selectedText() == QStringLiteral("Zielwort");
    });
    QTest::qWait(50);
    QTest::keyClick(&session.window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = session.window().findChild<QLineEdit*>(QStringLiteral("SearchField"));
    auto* list = session.window().findChild<QAbstractItemView*>(QStringLiteral("SearchResults"));
    QTest::keyClicks(field, QStringLiteral("Zielwort"));
    const auto searched = std::chrono::steady_clock::now();
    while (list->model()->rowCount() != 1 && millisecondsSince(searched) < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // The search's last pieces settle.
    QTest::qWait(300);
    Heartbeat heartbeat;
    const auto begin = std::chrono::steady_clock::now();
    QTest::keyClick(field, Qt::Key_Return);
    while (!session.queue().empty()) {
        session.iterate();
    }
    watch.waitForPaint();
    const double painted = millisecondsSince(begin);
    QTest::qWait(2000);
    if (session.window().nameField().text() != QStringLiteral("Gross.pb")) {
        return 1;
    }
    std::printf("%f %f 0\n", painted, heartbeat.longestGapMs());
    std::fflush(stdout);
    return 0;
}

// The child process of the typing benchmark, in the working folder `folder`: Find in Archive, then
// `query` typed a letter each 40 ms. Prints the longest block, the mean of each keystroke's
// longest block and the rows shown at the end.
int runTypingChild(const char* folder, const QString& query) {
    QDir::setCurrent(QString::fromUtf8(folder));
    Session session;
    if (!session.start() || !QTest::qWaitForWindowExposed(&session.window())) {
        return 1;
    }
    QTest::qWait(500);
    QTest::keyClick(&session.window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = session.window().findChild<QLineEdit*>(QStringLiteral("SearchField"));
    auto* list = session.window().findChild<QAbstractItemView*>(QStringLiteral("SearchResults"));
    QTest::qWait(200);
    double longest = 0;
    double sum = 0;
    for (const QChar c : query) {
        Heartbeat heartbeat;
        QTest::keyClick(field, c.toLatin1());
        QTest::qWait(40);
        longest = std::max(longest, heartbeat.longestGapMs());
        sum += heartbeat.longestGapMs();
    }
    QTest::qWait(3000);
    std::printf("%f %f %d\n", longest, sum / double(query.size()), list->model()->rowCount());
    std::fflush(stdout);
    return 0;
}

// Runs `command` and reads `count` figures from its output; false when it failed.
bool readFigures(const std::string& command, std::vector<double>& figures, std::size_t count) {
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return false;
    }
    figures.assign(count, 0);
    std::size_t read = 0;
    while (read < count && std::fscanf(child, "%lf", &figures[read]) == 1) {
        ++read;
    }
    return pclose(child) == 0 && read == count;
}

struct PageFigures {
    double painted = 0;
    double blocked = 0;
    double complete = 0;
    double slowestStep = 0;
    double medianStep = 0;
    double peak = 0;
};

// Runs `program` as a page child for `kind`; false when it failed or gave no figures.
bool runPageProcess(const std::string& program, const std::string& kind, PageFigures& figures) {
    std::vector<double> read;
    if (!readFigures("'" + program + "' --child=page " + kind, read, 6)) {
        return false;
    }
    figures = {read[0], read[1], read[2], read[3], read[4], read[5]};
    return true;
}

// The programs to measure: this one, and the one QUELLTRUHE_BASELINE names, if any, with the
// prefix its figures carry. They are started through the shell, where /proc/self/exe would be
// the shell.
std::vector<std::pair<std::string, std::string>> programsToMeasure() {
    std::vector<std::pair<std::string, std::string>> programs = {
        {"", std::filesystem::read_symlink("/proc/self/exe").string()}};
    if (const char* baseline = std::getenv("QUELLTRUHE_BASELINE")) {
        programs.emplace_back("baseline_", baseline);
    }
    return programs;
}

// Runs `child` (a --child= mode reporting three figures) of each program once per iteration, in
// turn, and sums the figures by the program's prefix; the iteration's time is this program's
// figure `timed` (milliseconds). Empty when a child failed, which the state is told.
std::map<std::string, std::vector<double>>
sumsOfThreeFigures(benchmark::State& state, const std::string& child, std::size_t timed) {
    const auto programs = programsToMeasure();
    std::map<std::string, std::vector<double>> sums;
    for (auto _ : state) {
        for (const auto& [prefix, program] : programs) {
            std::vector<double> figures;
            if (!readFigures("'" + program + "' --child=" + child, figures, 3)) {
                state.SkipWithError(("a " + child + " child failed").c_str());
                return {};
            }
            std::vector<double>& sum = sums.try_emplace(prefix, 3, 0.0).first->second;
            for (std::size_t i = 0; i < 3; ++i) {
                sum[i] += figures[i];
            }
            if (prefix.empty()) {
                state.SetIterationTime(figures[timed] / 1000);
            }
        }
    }
    return sums;
}

// Each program's mean of the figures summed, under the names given in their order.
void countMeans(benchmark::State& state, const std::map<std::string, std::vector<double>>& sums,
                const std::vector<std::string>& names) {
    const double runs = double(state.iterations());
    for (const auto& [prefix, sum] : sums)
        for (std::size_t figure = 0; figure < names.size(); ++figure)
            state.counters[prefix + names[figure]] = sum[figure] / runs;
}

// With the Edit tab on show: a click on a 20 MB source, then on a small one while the first may
// still be going into the editor; fresh processes.
void BM_EditorSwitchAway(benchmark::State& state) {
    countMeans(state, sumsOfThreeFigures(state, "switch", 1),
               {"first_editor_ms", "switch_ms", "blocked_ms"});
}

// A 20 MB source shown whole in the Edit tab (else only in the Sourcecode tab), then a click on a
// small file; fresh processes.
void BM_LeaveLargeText(benchmark::State& state, const std::string& tab) {
    countMeans(state, sumsOfThreeFigures(state, "leave " + tab, 1),
               {"small_file_ms", "blocked_ms"});
}

// A search result on the last line of a 20 MB source opened by Enter; fresh processes.
void BM_OpenSearchResult(benchmark::State& state) {
    countMeans(state, sumsOfThreeFigures(state, "result", 0), {"painted_ms", "blocked_ms"});
}

// Find in Archive on the search benchmarks' archive of 10,000 files (made when missing), a query
// typed a letter each 40 ms, each letter reaching the 100,000 rows; fresh processes.
void BM_TypeArchiveSearch(benchmark::State& state) {
    const std::string folder = QUELLTRUHE_BINARY_DIR "/bench/search/archive";
    if (!std::filesystem::exists(folder + "/Archiv") &&
        std::system(
            ("'" QUELLTRUHE_BINARY_DIR "/bench/search/GenerateSearchArchive' '" + folder + "'")
                .c_str()) != 0) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    countMeans(state, sumsOfThreeFigures(state, "typing '" + folder + "' Procedure", 0),
               {"blocked_max_ms", "blocked_per_key_ms", "rows"});
}

// On the Sourcecode tab: a click on a 20 MB source, then at once on a small one; fresh processes.
void BM_PageSwitchAway(benchmark::State& state) {
    const auto sums = sumsOfThreeFigures(state, "pageswitch", 0);
    const double runs = double(state.iterations());
    for (const auto& [prefix, sum] : sums) {
        state.counters[prefix + "small_page_ms"] = sum[0] / runs;
        state.counters[prefix + "blocked_ms"] = sum[1] / runs;
        // How often the page of the click before was painted: never, today.
        state.counters[prefix + "large_page_painted"] = sum[2];
    }
}

// Each iteration opens the page in a fresh process; with QUELLTRUHE_BASELINE naming the same
// benchmark built from another revision, that one runs in turn with it, for side-by-side figures.
void pageBenchmark(benchmark::State& state, const std::string& kind) {
    const auto programs = programsToMeasure();
    std::map<std::string, PageFigures> sums;
    for (auto _ : state) {
        for (const auto& [prefix, program] : programs) {
            PageFigures figures;
            if (!runPageProcess(program, kind, figures)) {
                state.SkipWithError("a page child failed");
                return;
            }
            PageFigures& sum = sums[prefix];
            sum.painted += figures.painted;
            sum.blocked += figures.blocked;
            // One page never complete makes the figure -1.
            sum.complete =
                sum.complete < 0 || figures.complete < 0 ? -1 : sum.complete + figures.complete;
            sum.slowestStep = std::max(sum.slowestStep, figures.slowestStep);
            sum.medianStep += figures.medianStep;
            sum.peak = std::max(sum.peak, figures.peak);
            if (prefix.empty()) {
                state.SetIterationTime(figures.painted / 1000);
            }
        }
    }
    const double runs = double(state.iterations());
    for (const auto& [prefix, sum] : sums) {
        state.counters[prefix + "painted_ms"] = sum.painted / runs;
        state.counters[prefix + "blocked_ms"] = sum.blocked / runs;
        state.counters[prefix + "complete_ms"] = sum.complete < 0 ? -1 : sum.complete / runs;
        state.counters[prefix + "step_max_ms"] = sum.slowestStep;
        state.counters[prefix + "step_median_ms"] = sum.medianStep / runs;
        state.counters[prefix + "peak_MB"] = sum.peak;
    }
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The event loop of a window nobody touches, for three seconds.
void BM_IdleWindowCpu(benchmark::State& state) {
    const QByteArray source = largeSource(431 * 1024);
    LargeArchive archive(
        {{QStringLiteral("Gross1.pb"), source}, {QStringLiteral("Gross2.pb"), source}});
    Session& session = archive.session();
    double share = 0;
    for (auto _ : state) {
        const double cpuBegin = processSeconds();
        const auto begin = std::chrono::steady_clock::now();
        int iterations = 0;
        while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(3)) {
            session.iterate();
            ++iterations;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        share = (processSeconds() - cpuBegin) / wall;
        state.counters["iterations_per_s"] = iterations / wall;
    }
    state.counters["cpu_percent_of_core"] = 100 * share;
}

BENCHMARK_CAPTURE(pageBenchmark, Source431KB, std::string("431KB"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(pageBenchmark, Source4MB, std::string("4MB"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(pageBenchmark, Source20MB, std::string("20MB"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(pageBenchmark, Quotes5MB, std::string("quotes"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PageSwitchAway)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorSwitchAway)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LeaveLargeText, EditTab, std::string("1"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LeaveLargeText, SourcecodeTab, std::string("0"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OpenSearchResult)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeArchiveSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--child=switch") {
        QApplication application(argc, argv);
        return quelltruhe::runSwitchChild();
    }
    if (argc == 2 && std::string(argv[1]) == "--child=result") {
        QApplication application(argc, argv);
        return quelltruhe::runResultChild();
    }
    if (argc == 2 && std::string(argv[1]) == "--child=pageswitch") {
        QApplication application(argc, argv);
        return quelltruhe::runPageSwitchChild();
    }
    if (argc == 3 && std::string(argv[1]) == "--child=leave") {
        QApplication application(argc, argv);
        return quelltruhe::runLeaveChild(std::atoi(argv[2]));
    }
    if (argc == 4 && std::string(argv[1]) == "--child=typing") {
        QApplication application(argc, argv);
        return quelltruhe::runTypingChild(argv[2], QString::fromUtf8(argv[3]));
    }
    if (argc == 3 && std::string(argv[1]) == "--child=page") {
        QApplication application(argc, argv);
        return quelltruhe::runPageChild(argv[2]);
    }
    return quelltruhe::runBenchmarks(argc, argv);
}
