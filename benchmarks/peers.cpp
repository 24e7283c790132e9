#include "peers.h"

#include <iomanip>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "collada_inputs.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn::bench {
namespace {

struct PeerPackage {
    const char* peer;
    const char* package;
};

constexpr PeerPackage kPeers[] = {{"Assimp", "libassimp-dev"}, {"OpenCOLLADA", "opencollada-dev"}};

struct Document {
    const char* name;
    std::string (*path)();
    Census census;
};

const Document kDocuments[] = {
    {"geometries/8000", [] { return GeometriesDocument(8'000); }, {8'000, 8'000}},
    {"placed models/20000", [] { return PlacedModelsDocument(20'000); }, {0, 20'000}},
    {"plain nodes/100000", [] { return PlainNodesDocument(100'000); }, {0, 100'000}},
    {"big grid", BigGridDocument, {1, 1}},
};

/// A case of the toolkit and the document that the peers read for it.
struct Comparison {
    const char* ourCase;
    const char* document;
};

constexpr Comparison kComparisons[] = {
    {"COLLADA scene/load geometries/8000", "geometries/8000"},
    {"scene/load placed models/20000", "placed models/20000"},
    {"COLLADA scene/load placed models/20000", "placed models/20000"},
    {"COLLADA scene/load plain nodes/100000", "plain nodes/100000"},
    {"COLLADA scene/load grid", "big grid"},
};

std::set<std::string>& AddedPeers() {
    static std::set<std::string> peers;
    return peers;
}

constexpr int kCaseWidth = 40;
constexpr int kPeerWidth = 13;
constexpr int kFigureWidth = 11;

/// Zero where the divisor was not measured, which prints as nothing.
double Ratio(double ours, double theirs) {
    return theirs > 0 ? ours / theirs : 0;
}

std::string Figure(double value, int decimals) {
    if (value <= 0) return "";
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

void PrintRow(std::ostream& out, const std::string& ourCase, const std::string& peer,
              const std::vector<std::string>& figures) {
    out << std::left << std::setw(kCaseWidth) << ourCase << std::setw(kPeerWidth) << peer << std::right;
    for (const std::string& figure : figures) out << std::setw(kFigureWidth) << figure;
    out << '\n';
}

}  // namespace

bool AddPeer(const std::string& peer, PeerReading reading) {
    AddedPeers().insert(peer);
    for (const Document& document : kDocuments) {
        AddCase(
            Join(peer, "/", document.name), [=] { return reading(document.path(), document.census); },
            EPeakMemory::kMeasure);
    }
    return true;
}

void PrintComparisons(std::ostream& out, const std::map<std::string, Figures>& figures) {
    struct Row {
        const char* ourCase;
        const char* peer;
        std::vector<std::string> figures;
    };
    std::vector<Row> rows;
    double idle = 0;
    for (const auto& [ourCase, document] : kComparisons) {
        const auto ours = figures.find(ourCase);
        for (const auto& [peer, package] : kPeers) {
            const auto theirs = figures.find(Join(peer, "/", document));
            if (ours == figures.end() || theirs == figures.end()) continue;
            if (idle == 0) idle = IdleChildPeakMiB();
            const Figures& our = ours->second;
            const Figures& their = theirs->second;
            const double ourPeak = our.peakMiB - idle;
            const double theirPeak = their.peakMiB - idle;
            rows.push_back(
                {ourCase,
                 peer,
                 {Figure(our.milliseconds, 1), Figure(their.milliseconds, 1),
                  Figure(Ratio(our.milliseconds, their.milliseconds), 2), Figure(our.freshMilliseconds, 1),
                  Figure(their.freshMilliseconds, 1), Figure(Ratio(our.freshMilliseconds, their.freshMilliseconds), 2),
                  Figure(ourPeak, 0), Figure(theirPeak, 0), Figure(Ratio(ourPeak, theirPeak), 2)}});
        }
    }
    if (!rows.empty()) {
        out << "\nThe peers on the same documents: best times in this process, median times in fresh ones, and peaks"
            << " above the " << Figure(idle, 1)
            << " MiB of a fresh process that reads nothing. Each ratio is ours divided by the peer's.\n";
        PrintRow(
            out, "", "",
            {"our ms", "peer ms", "time ×", "our fresh", "peer fresh", "fresh ×", "our MiB", "peer MiB", "memory ×"});
    }
    for (const Row& row : rows) PrintRow(out, row.ourCase, row.peer, row.figures);
    for (const auto& [peer, package] : kPeers) {
        if (!AddedPeers().contains(peer)) {
            out << peer << " is left out: " << package << " was not installed when the benchmarks were built.\n";
        }
    }
}

}  // namespace lanthorn::bench
