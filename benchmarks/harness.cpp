/*
 * Keeps named cases, times each in processor time and relates its best run to the bare scan.
 * AddCase stores and registers the cases while static objects are initialized, before main. The
 * program has two roles: the parent runs the benchmarks, and where memory is measured it starts
 * itself again as a child, which finds the case by the same name, runs it once and prints its
 * figures. The parent makes and removes the scratch folder, and the child is given its path.
 */
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bare_scan.h"
#include "dotqel_inputs.h"
#include "lanthorn/base/text_view.h"
#include "table_reporter.h"

namespace lanthorn::bench {
namespace {

constexpr int kRepeats = 5;
constexpr int kAllocatorLimit = 256 * 1024;
/// Makes the program the child that measures memory. The case's name and the scratch folder follow.
constexpr std::string_view kChildOption = "--peak-memory";
/// The case of a child that does nothing.
constexpr const char* kIdleCase = "";

std::filesystem::path& ScratchFolder() {
    static std::filesystem::path folder;
    return folder;
}

// A static inside a function is made at its first use, so other source files can add cases in
// whatever order their initializers run.
std::map<std::string, std::function<Work()>>& Cases() {
    static std::map<std::string, std::function<Work()>> cases{{kIdleCase, [] { return [] {}; }}};
    return cases;
}

double ProcessorSeconds(const Work& work) {
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

double BareScanSeconds() {
    // Runs on the first call alone, and later calls reuse the result.
    static const double best = [] {
        const Work scan = PrepareBareScan(BigGridText());
        double seconds = ProcessorSeconds(scan);
        for (int i = 1; i < kRepeats; ++i) seconds = std::min(seconds, ProcessorSeconds(scan));
        return seconds;
    }();
    return best;
}

/// The kernel's high-water mark of this program alone; `getrusage` would include the parent's.
long OwnPeakKiB() {
    std::ifstream status("/proc/self/status");
    // Skips word by word to the label, which the number in KiB follows. Without the label the
    // result is 0.
    for (std::string word; status >> word && word != "VmHWM:";) continue;
    long peak = 0;
    status >> peak;
    return peak;
}

/// What a fresh process measured of a case.
struct ChildFigures {
    double seconds = 0;
    long peakKiB = 0;
};

ChildFigures FiguresOfChild(const std::string& name) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    // The quotes keep a name with spaces together as one argument, so neither a name nor a path
    // may contain a single quote.
    const std::string command =
        Join("'", program, "' ", kChildOption, " '", name, "' '", ScratchFolder().string(), "'");
    std::FILE* child = popen(command.c_str(), "r");
    ChildFigures figures;
    // pclose waits for the child and returns 0 only if it succeeded, so a failed Require in the
    // child ends the parent as well.
    Require(child && std::fscanf(child, "%lf %ld", &figures.seconds, &figures.peakKiB) == 2 && pclose(child) == 0,
            "the child reports its figures");
    return figures;
}

// Takes a copy, as nth_element reorders it. Of five values it returns the one at index 2 in sorted
// order. The vector must not be empty.
template <typename T>
T Median(std::vector<T> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void RunCase(benchmark::State& state, const std::string& name, EPeakMemory memory) {
    // The preparation and the first call of BareScanSeconds, which is the slow one, stay outside
    // the timed loop.
    const Work work = Cases().at(name)();
    const double yardstick = BareScanSeconds();
    double best = std::numeric_limits<double>::infinity();
    for ([[maybe_unused]] auto iteration : state) best = std::min(best, ProcessorSeconds(work));
    state.counters[kBestMilliseconds] = best * 1000;
    state.counters[kBareScans] = best / yardstick;
    if (memory == EPeakMemory::kIgnore) return;
    std::vector<double> seconds;
    std::vector<long> peaks;
    for (int i = 0; i < kRepeats; ++i) {
        const ChildFigures child = FiguresOfChild(name);
        seconds.push_back(child.seconds);
        peaks.push_back(child.peakKiB);
    }
    state.counters[kFreshMilliseconds] = Median(seconds) * 1000;
    state.counters[kPeakMiB] = static_cast<double>(Median(peaks)) / 1024;
}

int RunAll(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    std::string folder = std::filesystem::temp_directory_path() / "lanthorn-bench-XXXXXX";
    Require(mkdtemp(folder.data()), "a scratch folder can be made");
    ScratchFolder() = folder;
    // An exit handler also runs when Require ends the program early. The static folder was made
    // before the handler was registered, so it is still alive when the handler uses it.
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    // With fixed limits the allocator keeps no freed memory, so every repeat pays for its pages as a new process does.
    mallopt(M_MMAP_THRESHOLD, kAllocatorLimit);
    mallopt(M_TRIM_THRESHOLD, kAllocatorLimit);
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}

int RunAsChild(const std::string& name, const std::string& folder) {
    ScratchFolder() = folder;
    const Work work = Cases().at(name)();
    const double seconds = ProcessorSeconds(work);
    // FiguresOfChild parses these two numbers, so a case must not print to the standard output
    // before them.
    std::cout << std::setprecision(9) << seconds << ' ' << OwnPeakKiB() << '\n';
    return EXIT_SUCCESS;
}

[[maybe_unused]] const bool kAdded = AddCase("bare scan", [] { return PrepareBareScan(BigGridText()); });

}  // namespace

bool AddCase(const std::string& name, std::function<Work()> prepare, EPeakMemory memory) {
    // Names must be unique: a second case of the same name would replace the first one's
    // preparation, and both registered runs would use it.
    Cases()[name] = std::move(prepare);
    benchmark::RegisterBenchmark(name.c_str(), RunCase, name, memory)
        ->Iterations(kRepeats)
        ->Unit(benchmark::kMillisecond);
    return true;
}

double IdleChildPeakMiB() {
    return static_cast<double>(FiguresOfChild(kIdleCase).peakKiB) / 1024;
}

std::string ScratchPath(const std::string& name) {
    return ScratchFolder() / name;
}

void Require(bool holds, const char* claim) {
    if (holds) return;
    std::cerr << "The run ends because this is false: " << claim << '\n';
    std::exit(EXIT_FAILURE);
}

}  // namespace lanthorn::bench

int main(int argc, char** argv) {
    using namespace lanthorn::bench;
    // kChildOption is a string_view, so this compares characters and not pointers.
    return argc == 4 && argv[1] == kChildOption ? RunAsChild(argv[2], argv[3]) : RunAll(argc, argv);
}
