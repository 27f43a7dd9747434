// The file list on big archives, on this machine: start-up to the first painted window with 10,
// 1,000 and 10,000 files in "Archiv/" beside an empty Qt main window with a menu (fresh processes,
// taking turns), and how long after the start the list is complete; then the re-read after another
// program rewrote 1,000 of 10,000 files: how long after its last write the list shows every
// change, and the processor time the window spent on it.
//
// Runs on the platform Qt is given; without QT_QPA_PLATFORM and without a display it uses
// "offscreen".

#include "WindowProbe.h"
#include "ui/MainWindow.h"
#include "ui/Session.h"
#include "ui/filelist/FileList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quelltruhe {
namespace {

constexpr char CHILD_QUELLTRUHE[] = "--child=quelltruhe";
constexpr char CHILD_EMPTY[] = "--child=empty";

constexpr int REREAD_FOLDER_FILES = 10000;
// A re-read that has not come by then counts as missed.
constexpr double GIVE_UP_SECONDS = 10;

QString fileName(int number) {
    return QStringLiteral("Datei%1.pb").arg(number, 5, 10, QLatin1Char('0'));
}

// Plain writes, so that the child that rewrites files needs nothing of Qt.
bool writeBytes(const std::string& path, std::size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const std::string bytes(size, 'x');
    const bool written = std::fwrite(bytes.data(), 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// A working folder whose "Archiv/" holds `files` sources of 100 bytes, made once per size.
class GeneratedArchive {
  public:
    explicit GeneratedArchive(int files) {
        QDir(m_folder.path()).mkdir(QStringLiteral("Archiv"));
        for (int number = 0; number < files; ++number) {
            if (!writeBytes(path(number), 100)) {
                std::abort();
            }
        }
    }

    QString folder() const { return m_folder.path(); }
    std::string path(int number) const {
        return QFile::encodeName(m_folder.filePath(QStringLiteral("Archiv/") + fileName(number)))
            .toStdString();
    }

    static const GeneratedArchive& ofSize(int files) {
        static std::map<int, std::unique_ptr<GeneratedArchive>> made;
        auto& archive = made[files];
        if (!archive) {
            archive = std::make_unique<GeneratedArchive>(files);
        }
        return *archive;
    }

  private:
    QTemporaryDir m_folder;
};

// The child process: the program's window on `folder`; reports "painted" at its first paint, and
// "listed" once the list shows all `rows` rows (at once when the first paint had them all).
int showQuelltruhe(const char* folder, int rows, int argc, char** argv) {
    QApplication application(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(folder));
    Session session;
    PaintWatch window(session.window(), true);
    const QAbstractItemModel& model = *session.window().fileList().model();
    PaintWatch list(*session.window().fileList().viewport(), false);
    int paintsBeforeRows = -1;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] {
        if (model.rowCount() >= rows && paintsBeforeRows < 0) {
            paintsBeforeRows = list.paints();
        }
    });
    session.start();
    window.waitForPaint();
    reportLine("painted");
    if (model.rowCount() < rows) {
        while (paintsBeforeRows < 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        list.waitForPaintAfter(paintsBeforeRows);
    }
    reportLine("listed");
    return 0;
}

// The two programs take turns, so that both meet the same state of the machine. The time shown
// is Quelltruhe's to its first paint; the counters give both, their ratio, and when the list was
// complete.
void BM_StartUpWithFilesBesideEmptyMainWindow(benchmark::State& state) {
    const int files = int(state.range(0));
    const std::string folder = GeneratedArchive::ofSize(files).folder().toStdString();
    const std::vector<std::string> quelltruhe{CHILD_QUELLTRUHE, folder, std::to_string(files + 1)};
    double empty = 0;
    double painted = 0;
    double listed = 0;
    for (auto _ : state) {
        const std::vector<double> emptyTimes = secondsToReports({CHILD_EMPTY}, 1);
        const std::vector<double> times = secondsToReports(quelltruhe, 2);
        if (emptyTimes.empty() || times.empty()) {
            state.SkipWithError("a child did not report a painted window");
            return;
        }
        empty += emptyTimes[0];
        painted += times[0];
        listed += times[1];
        state.SetIterationTime(times[0]);
    }
    const double runs = double(state.iterations());
    state.counters["empty_ms"] = 1000 * empty / runs;
    state.counters["quelltruhe_ms"] = 1000 * painted / runs;
    state.counters["ratio"] = painted / empty;
    state.counters["listed_ms"] = 1000 * listed / runs;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Another program rewrites every tenth file with `size` bytes and says when it wrote the last.
pid_t rewriteInChild(const GeneratedArchive& archive, std::size_t size, int report) {
    const pid_t child = fork();
    if (child == 0) {
        for (int number = 0; number < REREAD_FOLDER_FILES; number += 10) {
            if (!writeBytes(archive.path(number), size)) {
                _exit(1);
            }
        }
        const double end = steadySeconds();
        _exit(write(report, &end, sizeof end) == sizeof end ? 0 : 1);
    }
    return child;
}

// Whether every rewritten file shows its new size. By name, whatever the order of the rows.
bool showsSizes(const QAbstractItemModel& model, const QString& size) {
    int shown = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString name = model.index(row, 0).data().toString();
        const bool rewritten = name.startsWith(u"Datei") && name.mid(5, 5).toInt() % 10 == 0;
        if (rewritten && model.index(row, 1).data().toString() == size) {
            ++shown;
        }
    }
    return shown == REREAD_FOLDER_FILES / 10;
}

void iterateFor(Session& session, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        session.iterate();
    }
}

// The window runs its event loop meanwhile, as it would. The time shown is from the last write
// to the re-read that showed every change; the processor time is the window's from the first
// write to then. "missed" counts the rounds whose changes the list had not shown after
// GIVE_UP_SECONDS.
void BM_RereadAfter1000Of10000FilesChanged(benchmark::State& state) {
    const GeneratedArchive& archive = GeneratedArchive::ofSize(REREAD_FOLDER_FILES);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(archive.folder());
    auto session = std::make_unique<Session>();
    if (!session->start()) {
        std::abort();
    }
    const QAbstractItemModel& model = *session->window().fileList().model();
    iterateFor(*session, std::chrono::milliseconds(500));
    double cpu = 0;
    double rereads = 0;
    int missed = 0;
    int round = 0;
    for (auto _ : state) {
        const bool big = round++ % 2 == 0;
        const QString size = big ? QStringLiteral("3 KB") : QStringLiteral("1 KB");
        int report[2];
        if (pipe(report) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        double currentAt = 0;
        int resets = 0;
        // Looking at the rows is the benchmark's work, not the window's.
        double checkCpu = 0;
        const QMetaObject::Connection watch =
            QObject::connect(&model, &QAbstractItemModel::modelReset, [&] {
                ++resets;
                const double resetAt = steadySeconds();
                const double checkBegin = processSeconds();
                if (currentAt == 0 && showsSizes(model, size)) {
                    currentAt = resetAt;
                }
                checkCpu += processSeconds() - checkBegin;
            });
        const double cpuBegin = processSeconds();
        const pid_t child = rewriteInChild(archive, big ? 3000 : 100, report[1]);
        close(report[1]);
        const double giveUpAt = steadySeconds() + GIVE_UP_SECONDS;
        double cpuEnd = 0;
        while (currentAt == 0 && steadySeconds() < giveUpAt) {
            session->iterate();
            cpuEnd = processSeconds();
        }
        const double windowCpu = cpuEnd - cpuBegin - checkCpu;
        if (currentAt == 0) {
            ++missed;
            currentAt = giveUpAt;
        }
        double lastWrite = 0;
        const bool reported = read(report[0], &lastWrite, sizeof lastWrite) == sizeof lastWrite;
        close(report[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!reported || status != 0) {
            state.SkipWithError("the rewriting child failed");
            break;
        }
        // Re-reads still due to this round must not fall into the next.
        iterateFor(*session, std::chrono::milliseconds(300));
        QObject::disconnect(watch);
        state.SetIterationTime(std::max(currentAt - lastWrite, 0.0));
        cpu += windowCpu;
        rereads += resets;
    }
    const double runs = double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / runs;
    state.counters["rereads"] = rereads / runs;
    state.counters["missed"] = missed;
    session.reset();
    QDir::setCurrent(previous);
}

BENCHMARK(BM_StartUpWithFilesBesideEmptyMainWindow)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_RereadAfter1000Of10000FilesChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    const std::string first = argc >= 2 ? argv[1] : "";
    if (first == quelltruhe::CHILD_EMPTY) {
        return quelltruhe::showEmptyMainWindow(argc, argv);
    }
    if (first == quelltruhe::CHILD_QUELLTRUHE && argc == 4) {
        return quelltruhe::showQuelltruhe(argv[2], std::atoi(argv[3]), argc, argv);
    }
    return quelltruhe::runBenchmarks(argc, argv);
}
