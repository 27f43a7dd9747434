// The window's speed on this machine: start-up to the first painted window beside an empty Qt
// main window with a menu (both measured as fresh processes, side by side in one run), a click on
// a 430 KB source to its painted page, and the processor time an idle window takes.
//
// Runs on the platform Qt is given; without QT_QPA_PLATFORM and without a display it uses
// "offscreen".

#include "WindowProbe.h"
#include "ui/HtmlView.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quelltruhe {
namespace {

constexpr char CHILD_QUELLTRUHE[] = "--child=quelltruhe";
constexpr char CHILD_EMPTY[] = "--child=empty";

// Flushed at once: stdout is a pipe here, and a report left in its buffer would wait for the
// window's teardown.
void reportPainted() {
    std::puts("painted");
    std::fflush(stdout);
}

// The child process: build one of the two windows, show it, say so once it is painted.
int runChild(const std::string& which, int argc, char** argv) {
    QApplication application(argc, argv);
    if (which == CHILD_QUELLTRUHE) {
        QDir::setCurrent(QStringLiteral(QUELLTRUHE_DEMO_DIR));
        Session session;
        PaintWatch watch(session.window(), true);
        session.start();
        watch.waitForPaint();
        reportPainted();
    } else {
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
        for (const char* item : {"New", "Load", "Delete", "Backup", "Quit"}) {
            file->addAction(QString::fromUtf8(item));
        }
        window.resize(800, 600);
        PaintWatch watch(window, true);
        window.show();
        watch.waitForPaint();
        reportPainted();
    }
    return 0;
}

// Wall time from starting a child to its report of the first paint; negative on failure.
double secondsToFirstPaint(const char* which) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl("/proc/self/exe", "WindowBenchmark", which, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char line[16] = {};
    const ssize_t got = read(out[0], line, sizeof line - 1);
    const auto end = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got <= 0 || std::string(line) != "painted\n") {
        return -1;
    }
    return std::chrono::duration<double>(end - begin).count();
}

// The two programs take turns, so that both meet the same state of the machine. The time shown
// is Quelltruhe's; the counters give both and their ratio.
void BM_StartUpBesideEmptyMainWindow(benchmark::State& state) {
    double quelltruhe = 0;
    double empty = 0;
    for (auto _ : state) {
        const double emptyTime = secondsToFirstPaint(CHILD_EMPTY);
        const double quelltruheTime = secondsToFirstPaint(CHILD_QUELLTRUHE);
        if (emptyTime < 0 || quelltruheTime < 0) {
            state.SkipWithError("a child did not report a painted window");
            return;
        }
        empty += emptyTime;
        quelltruhe += quelltruheTime;
        state.SetIterationTime(quelltruheTime);
    }
    const double runs = double(state.iterations());
    state.counters["empty_ms"] = 1000 * empty / runs;
    state.counters["quelltruhe_ms"] = 1000 * quelltruhe / runs;
    state.counters["ratio"] = quelltruhe / empty;
}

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

// A working folder with two 430 KB sources, and the program's window on it.
class LargeArchive {
  public:
    LargeArchive() : m_previous(QDir::currentPath()) {
        QDir(m_folder.path()).mkdir(QStringLiteral("Archiv"));
        const QByteArray source = largeSource(430 * 1024);
        for (const char* name : {"Archiv/Gross1.pb", "Archiv/Gross2.pb"}) {
            QFile file(m_folder.filePath(QString::fromUtf8(name)));
            file.open(QIODevice::WriteOnly);
            file.write(source);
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

// From the mouse click on a row to the page painted in the view, or to the complete document
// of the page in the view; the two files take turns.
void clickToPage(benchmark::State& state, bool complete) {
    LargeArchive archive;
    Session& session = archive.session();
    FileList& list = session.window().fileList();
    HtmlView& view = session.window().htmlView();
    PaintWatch watch(*view.viewport(), false);
    int turn = 0;
    for (auto _ : state) {
        const std::string name = turn++ % 2 == 0 ? "Gross1.pb" : "Gross2.pb";
        const int row = rowNamed(list, name);
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        const auto begin = std::chrono::steady_clock::now();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        while (!session.queue().empty()) {
            session.iterate();
        }
        watch.waitForPaint();
        while (complete && view.isCompleting()) {
            watch.waitForPaint();
        }
        const auto end = std::chrono::steady_clock::now();
        if (session.window().nameField().text().toStdString() != name) {
            state.SkipWithError("the click did not open the file");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void BM_ClickTo430KBPagePainted(benchmark::State& state) {
    clickToPage(state, false);
}

void BM_ClickTo430KBPageComplete(benchmark::State& state) {
    clickToPage(state, true);
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The event loop of a window nobody touches, for three seconds.
void BM_IdleWindowCpu(benchmark::State& state) {
    LargeArchive archive;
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

BENCHMARK(BM_StartUpBesideEmptyMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_ClickTo430KBPagePainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ClickTo430KBPageComplete)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]).starts_with("--child=")) {
        return quelltruhe::runChild(argv[1], argc, argv);
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
