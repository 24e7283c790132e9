// Independent COLLADA readers, which a run measures on the same documents as the toolkit. Each is built in only when
// its package is installed; its cases are named "<peer>/<document>".
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "harness.h"

namespace lanthorn::bench {

/// What a document holds, which a peer's reading must find, so that a reading that gives up is never timed.
struct Census {
    int geometries = 0;
    /// Nodes of any depth in the visual scene.
    int nodes = 0;
};

/// Returns the work of reading the document once, which checks the census.
using PeerReading = Work (*)(const std::string& path, Census census);

/// Adds a case for the peer on each document. The result is for a static initialiser.
bool AddPeer(const std::string& peer, PeerReading reading);

/// The figures of a case, for the comparison: its best time, and if measured, the median time over fresh processes
/// and the peak memory.
struct Figures {
    double milliseconds = 0;
    double freshMilliseconds = 0;
    double peakMiB = 0;
};

/// Prints each case of the toolkit beside each peer's reading of the same document, and which peers are left out.
void PrintComparisons(std::ostream& out, const std::map<std::string, Figures>& figures);

}  // namespace lanthorn::bench
