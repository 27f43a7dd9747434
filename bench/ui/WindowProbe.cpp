/*
 * Times how long a freshly started copy of the program takes to report lines over a pipe, and runs
 * the benchmark process itself. The parent forks and executes its own binary; the child shows a
 * window, waits for a paint and prints a line, which the parent stamps on arrival.
 */
#include "WindowProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace quelltruhe {

void reportLine(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

int showEmptyMainWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    for (const char* item : {"New", "Load", "Delete", "Backup", "Quit"}) {
        file->addAction(QString::fromUtf8(item));
    }
    window.resize(800, 600);
    // Installed before the window is shown, so the first paint is counted; a paint of the menu bar
    // counts too.
    PaintWatch watch(window, true);
    window.show();
    watch.waitForPaint();
    reportLine("painted");
    return 0;
}

std::vector<double> secondsToReports(const std::vector<std::string>& arguments, int lines) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    std::vector<char*> argv{const_cast<char*>("benchmark-child")};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Taken before the fork, so every time includes process creation and program loading.
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    // While the parent held this write end open, a child that exits early would never give end of
    // file, and the loop below would hang.
    close(out[1]);
    std::vector<double> seconds;
    FILE* reports = fdopen(out[0], "r");
    char line[64];
    // One read takes at most 63 characters, so a reported line of 100 would count as two.
    while (int(seconds.size()) < lines && std::fgets(line, sizeof line, reports)) {
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    std::fclose(reports);
    int status = 0;
    waitpid(child, &status, 0);
    if (int(seconds.size()) < lines) {
        return {};
    }
    return seconds;
}

int runBenchmarks(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform when constructed; executed children
    // inherit the setting.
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

} // namespace quelltruhe
