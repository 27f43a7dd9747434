// The archive backup against `cp -r` of the same archive, side by side in one run: 10,000 small
// files in 100 sub-folders. The goal is at most 1.5 times the time of `cp -r`; the program
// prints the ratio of the medians and fails when the goal is missed.

#include "archive/Storage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace quelltruhe {
namespace {

namespace fs = std::filesystem;

constexpr int FOLDERS = 100;
constexpr int FILES_PER_FOLDER = 100;
constexpr double GOAL = 1.5;
// A fixed moment gives each run the same backup folder name, so the previous run's folder can be
// found and removed.
const Moment MOMENT{2010, 8, 8, 7, 5, 0};
const char* const CP_COPY = "cp-r-copy";

// The archive lives in a temporary working folder for the whole run.
class Archive {
  public:
    Archive() {
        // mkdtemp writes the unique name over the six X in place, so the pattern needs a writable
        // buffer of its own.
        std::string pattern = fs::temp_directory_path() / "quelltruhe-backup-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        // The backup and the cp call both name "Archiv" relative to the working folder, so the
        // process moves here before the tree is built.
        fs::current_path(m_folder);
        std::mt19937 random(130);
        std::uniform_int_distribution<std::size_t> size(200, 6000);
        const std::string line = "  If Result = #True : Debug \"Zeile\" : EndIf ; Kommentar\r\n";
        for (int folder = 0; folder < FOLDERS; ++folder) {
            const fs::path sub = fs::path("Archiv") / ("Ordner " + std::to_string(folder));
            fs::create_directories(sub);
            for (int file = 0; file < FILES_PER_FOLDER; ++file) {
                std::string text;
                // The size is drawn once, in the loop's initialiser; whole lines of 57 bytes are
                // then added until it is reached. A draw of 200 gives 4 lines, 228 bytes.
                for (const std::size_t bytes = size(random); text.size() < bytes;)
                    text += line;
                std::ofstream(sub / ("Quelle " + std::to_string(file) + ".pb"), std::ios::binary)
                    << text;
            }
        }
    }
    ~Archive() {
        // Leaves the folder first, so that the process does not keep a removed folder as its
        // working folder.
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(m_folder);
    }

  private:
    fs::path m_folder;
};

void backupArchiveOnce(benchmark::State& state) {
    const std::string destination = backupFolderName(MOMENT);
    for (auto _ : state) {
        state.PauseTiming();
        // Removed off the clock: a folder left from the last run would be refreshed instead of
        // created, which is different work.
        fs::remove_all(destination);
        state.ResumeTiming();
        if (const StorageResult result = backupArchive(MOMENT); !result)
            state.SkipWithError(result.reason.c_str());
    }
}

void copyRecursivelyWithCp(benchmark::State& state) {
    char* const arguments[] = {const_cast<char*>("cp"), const_cast<char*>("-r"),
                               const_cast<char*>("Archiv"), const_cast<char*>(CP_COPY), nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        // cp -r puts the source inside a destination folder that already exists, so a leftover
        // copy would send the files to cp-r-copy/Archiv.
        fs::remove_all(CP_COPY);
        state.ResumeTiming();
        pid_t child = 0;
        int status = 0;
        // The measured time includes starting the process. A raw status of 0 means a normal exit
        // with code 0, so a child ended by a signal counts as failed too.
        if (::posix_spawnp(&child, "cp", nullptr, nullptr, arguments, environ) != 0 ||
            ::waitpid(child, &status, 0) != child || status != 0)
            state.SkipWithError("cp -r failed");
    }
}

// Shows the runs as usual and keeps each benchmark's median.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Keyed by the function name alone, without the suffixes for iterations and
            // repetitions, so that main finds the median under the name it registered.
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) const {
        const auto found = m_medians.find(name);
        return found == m_medians.end() ? 0 : found->second;
    }

  private:
    std::map<std::string, double> m_medians;
};

} // namespace
} // namespace quelltruhe

int main(int argc, char** argv) {
    using namespace quelltruhe;
    // Interleaved repetitions, so that both meet the same state of the machine.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Goes right after the program name and so before the caller's flags, which are parsed later
    // and can override it.
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    const Archive archive;
    for (const auto& [name, run] : {std::pair{"backupArchive", &backupArchiveOnce},
                                    std::pair{"cp -r", &copyRecursivelyWithCp}}) {
        benchmark::RegisterBenchmark(name, run)
            ->Iterations(1)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double backup = reporter.median("backupArchive");
    const double cp = reporter.median("cp -r");
    // A median is 0 when none was reported, for example when a filter left that benchmark out;
    // stopping here also keeps the division from a zero divisor.
    if (backup <= 0 || cp <= 0)
        return 1;
    const double ratio = backup / cp;
    std::printf("backupArchive / cp -r, medians of %d files in %d folders: %.1f ms / %.1f ms = "
                "%.2f (goal at most %.2f)\n",
                FOLDERS * FILES_PER_FOLDER, FOLDERS, backup, cp, ratio, GOAL);
    return ratio <= GOAL ? 0 : 1;
}
