// The page builder beside an earlier revision's in one process: each round builds the archive and
// the large source with either, in turn, the order swapped every round. A busy machine slows
// both alike within a round, so the ratios within rounds hold where separate processes' figures
// scatter by more than the difference being measured.
//
//   ComparePageBuilder [ROUNDS]   (default 30)

#include "CorpusFolder.h"
#include "PageBuilderEntry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using pageBuilders::Entry;

struct Sample {
    std::string name;
    std::vector<std::string> files;
    double mebibytes;
    std::vector<double> thisSeconds;
    std::vector<double> baselineSeconds;
};

double mebibytesOf(const std::vector<std::string>& files) {
    std::uintmax_t bytes = 0;
    for (const std::string& file : files)
        bytes += std::filesystem::file_size(file);
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Seconds for building every page of `files`; `pageBytes` adds up the pages' sizes.
double secondsFor(const Entry& builder, const std::vector<std::string>& files,
                  std::size_t& pageBytes) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : files)
        pageBytes += builder.buildPage(file, builder.vocabulary);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct PageSizes {
    std::size_t thisRevision = 0;
    std::size_t baseline = 0;
};

// One round of `sample` with either builder, this revision's first when `thisFirst`.
void measure(Sample& sample, const Entry& thisBuilder, const Entry& baselineBuilder, bool thisFirst,
             PageSizes& sizes) {
    double thisSeconds = thisFirst ? secondsFor(thisBuilder, sample.files, sizes.thisRevision) : 0;
    const double baselineSeconds = secondsFor(baselineBuilder, sample.files, sizes.baseline);
    if (!thisFirst)
        thisSeconds = secondsFor(thisBuilder, sample.files, sizes.thisRevision);
    sample.thisSeconds.push_back(thisSeconds);
    sample.baselineSeconds.push_back(baselineSeconds);
}

// The value at `share` (0 the lowest, 1 the highest) of `values`.
double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

void printSide(const char* side, const Sample& sample, const std::vector<double>& seconds) {
    const double low = sample.mebibytes / quantile(seconds, 1);
    const double high = sample.mebibytes / quantile(seconds, 0);
    std::printf("  %-8s %.0f–%.0f MiB/s (%.0f–%.0f MB/s), median %.0f MiB/s\n", side, low, high,
                low * 1.048576, high * 1.048576, sample.mebibytes / quantile(seconds, 0.5));
}

void print(const Sample& sample) {
    std::printf("%s (%zu files, %.2f MiB)\n", sample.name.c_str(), sample.files.size(),
                sample.mebibytes);
    printSide("this", sample, sample.thisSeconds);
    printSide("baseline", sample, sample.baselineSeconds);
    std::vector<double> speedups;
    for (std::size_t round = 0; round < sample.thisSeconds.size(); ++round)
        speedups.push_back(sample.baselineSeconds[round] / sample.thisSeconds[round]);
    std::printf("  this / baseline within a round: %.3f–%.3f, middle half %.3f–%.3f, median %.3f\n",
                quantile(speedups, 0), quantile(speedups, 1), quantile(speedups, 0.25),
                quantile(speedups, 0.75), quantile(speedups, 0.5));
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    if (rounds < 1) {
        std::fputs("Usage: ComparePageBuilder [ROUNDS]\n", stderr);
        return 2;
    }
    const auto& corpus = quelltruhe::CorpusFolder::instance();
    std::vector<Sample> samples = {
        {"archive", corpus.archive(), mebibytesOf(corpus.archive()), {}, {}},
        {"large source",
         {corpus.withCommentsFile()},
         mebibytesOf({corpus.withCommentsFile()}),
         {},
         {}}};
    const Entry thisBuilder = pageBuilders::thisRevision();
    const Entry baselineBuilder = pageBuilders::baseline();
    // A round unmeasured first, so that both have the files and their tables in the caches.
    for (Sample& sample : samples) {
        PageSizes unused;
        measure(sample, thisBuilder, baselineBuilder, true, unused);
        sample.thisSeconds.clear();
        sample.baselineSeconds.clear();
    }
    PageSizes sizes;
    for (int round = 0; round < rounds; ++round)
        for (Sample& sample : samples)
            measure(sample, thisBuilder, baselineBuilder, round % 2 == 0, sizes);
    for (const Sample& sample : samples)
        print(sample);
    if (sizes.thisRevision != sizes.baseline)
        std::printf("The pages differ in size: %zu bytes against %zu.\n", sizes.thisRevision,
                    sizes.baseline);
    return 0;
}
