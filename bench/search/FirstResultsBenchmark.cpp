// How soon the window's search shows its first results: from the keystroke that starts a search
// (SearchRunner::start, as the search field calls it) to the first rows arriving on the window's
// thread, on the generated archive of 10,000 files (made by GenerateSearchArchive when missing).
// Each query is typed letter by letter, each letter cancelling the search before, as in the
// window; the time is that of the last letter. Goal: at most 50 ms.

#include "ui/search/SearchRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quelltruhe;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = QStringLiteral(QUELLTRUHE_BINARY_DIR "/bench/search/archive");
    if (!QDir(folder + QStringLiteral("/Archiv")).exists() &&
        std::system(QUELLTRUHE_BINARY_DIR
                    "/bench/search/GenerateSearchArchive " QUELLTRUHE_BINARY_DIR
                    "/bench/search/archive") != 0)
        return 1;
    QDir::setCurrent(folder);

    bool arrived = false;
    SearchRunner runner([&](std::vector<SearchResultRow>&&) { arrived = true; },
                        [&](const QString&, bool, const QStringList&) { arrived = true; });
    std::printf("%-12s %10s %10s  (ms from the last letter to the first rows, 15 runs)\n", "query",
                "median", "max");
    for (const char* text : {"fehler", "PB_Ignore", "größe", "EndProcedure", "zzqqxx"}) {
        std::vector<double> times;
        for (int run = 0; run < 15; ++run) {
            const QString typed = QString::fromUtf8(text);
            QElapsedTimer clock;
            for (int letters = 1; letters <= typed.size(); ++letters) {
                arrived = false;
                clock.start();
                runner.start({typed.left(letters).toStdString(), false, false, false, false});
                QCoreApplication::processEvents(); // the next keystroke comes through the events
            }
            while (!arrived)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-12s %10.1f %10.1f\n", text, times[times.size() / 2], times.back());
    }
    return 0;
}
