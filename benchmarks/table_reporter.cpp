#include "table_reporter.h"

#include <array>
#include <iomanip>
#include <sstream>
#include <utility>

namespace lanthorn::bench {
namespace {

constexpr int kNameWidth = 44;
constexpr int kFigureWidth = 12;

void PrintRow(std::ostream& out, const std::string& name, const std::array<std::string, 4>& figures) {
    out << std::left << std::setw(kNameWidth) << name << std::right;
    for (const std::string& figure : figures) out << std::setw(kFigureWidth) << figure;
    out << std::endl;
}

std::string Fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

}  // namespace

bool TableReporter::ReportContext(const Context& /*context*/) {
    PrintRow(GetOutputStream(), "", {"best ms", "bare scans", "peak MiB", "growth"});
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const std::string& name = run.run_name.function_name;
        const double milliseconds = run.counters.at(kBestMilliseconds);
        const auto peak = run.counters.find(kPeakMiB);
        PrintRow(GetOutputStream(), name,
                 {Fixed(milliseconds, 1), Fixed(run.counters.at(kBareScans), 2),
                  peak == run.counters.end() ? "" : Fixed(peak->second, 0), Growth(name, milliseconds)});
        m_figures[name] = {milliseconds, peak == run.counters.end() ? 0.0 : peak->second.value};
    }
}

void TableReporter::Finalize() {
    PrintComparisons(GetOutputStream(), m_figures);
}

std::string TableReporter::Growth(const std::string& name, double milliseconds) {
    const std::string input = name.substr(0, name.find_last_not_of("0123456789") + 1);
    if (!input.ends_with('/')) return "";
    const double before = std::exchange(m_lastSizeTimes[input], milliseconds);
    return before > 0 ? Fixed(milliseconds / before, 1) : "";
}

}  // namespace lanthorn::bench
