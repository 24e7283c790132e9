#include "table_reporter.h"

#include <array>
#include <iomanip>
#include <sstream>
#include <utility>

namespace lanthorn::bench {
namespace {

constexpr int kNameWidth = 44;
constexpr int kFigureWidth = 12;

void PrintRow(std::ostream& out, const std::string& name, const std::array<std::string, 5>& figures) {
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
    PrintRow(GetOutputStream(), "", {"best ms", "fresh ms", "bare scans", "peak MiB", "growth"});
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const std::string& name = run.run_name.function_name;
        const double milliseconds = run.counters.at(kBestMilliseconds);
        const auto counter = [&](const char* key) {
            const auto found = run.counters.find(key);
            return found == run.counters.end() ? 0.0 : found->second.value;
        };
        const double fresh = counter(kFreshMilliseconds);
        const double peak = counter(kPeakMiB);
        PrintRow(GetOutputStream(), name,
                 {Fixed(milliseconds, 1), fresh > 0 ? Fixed(fresh, 1) : "", Fixed(run.counters.at(kBareScans), 2),
                  peak > 0 ? Fixed(peak, 0) : "", Growth(name, milliseconds)});
        m_figures[name] = {milliseconds, fresh, peak};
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
