// Prints the results of a run as one table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "peers.h"

namespace lanthorn::bench {

/// The counters that a case reports.
inline constexpr const char* kBestMilliseconds = "best_ms";
/// The median over fresh processes, of cases that measure memory.
inline constexpr const char* kFreshMilliseconds = "fresh_ms";
inline constexpr const char* kBareScans = "bare_scans";
inline constexpr const char* kPeakMiB = "peak_MiB";

/// Cases whose names differ only in a last part that is a number are sizes of one input. From the second size on,
/// the column "growth" gives the time as a multiple of the size before.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    /// Prints the comparison with the peers.
    void Finalize() override;

private:
    std::string Growth(const std::string& name, double milliseconds);

    std::map<std::string, double> m_lastSizeTimes;
    std::map<std::string, Figures> m_figures;
};

}  // namespace lanthorn::bench
