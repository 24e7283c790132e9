// The benchmark program. Each case reports its best processor time, also as a multiple of the bare scan of the same
// run, so that figures from different machines can be compared. A case that measures memory also runs in fresh
// processes, as a program that loads one file does, where the heap and the caches hold nothing of earlier cases.
#pragma once

#include <functional>
#include <string>

namespace lanthorn::bench {

using Work = std::function<void()>;

enum class EPeakMemory {
    kIgnore,
    /// Also reports, over five fresh processes which each prepare and work once, the median of their processor times
    /// for the work and of the most that was resident.
    kMeasure,
};

/// `prepare` is not timed: it generates inputs and returns the work that is. The result is for a static initialiser.
bool AddCase(const std::string& name, std::function<Work()> prepare, EPeakMemory memory = EPeakMemory::kIgnore);

/// The peak memory of a child that prepares and works nothing: what each measured peak includes.
double IdleChildPeakMiB();

/// A path in the folder that is deleted when the run ends.
std::string ScratchPath(const std::string& name);

/// Ends the run unless the claim holds, so that a failure is never timed as a result.
void Require(bool holds, const char* claim);

}  // namespace lanthorn::bench
