#pragma once

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

/// Synchronizes the parts of an object in turn until one fails, and traces that one under the given name:
///
///     return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
///         .Then(m_envelopes, "CSLEnvelope::Synchronize")
///         .Status();
class SyncSteps {
public:
    SyncSteps() = default;
    /// Starts from the status of a step that has run already, as a rule the base class's.
    SyncSteps(int status, const char* operation) : m_status(TraceFailure(status, operation)) {}

    /// A part that is absent is skipped.
    SyncSteps& Then(CSLTemplate* part, const char* operation) {
        if (part && m_status == kOk) m_status = TraceFailure(part->Synchronize(), operation);
        return *this;
    }
    template <typename T>
    SyncSteps& Then(const OwnedSlot<T>& part, const char* operation) {
        return Then(part.Get(), operation);
    }
    template <typename T, bool kStorageWhenFilled>
    SyncSteps& Then(const OwnedList<T, kStorageWhenFilled>& parts, const char* operation) {
        for (T* part : parts) Then(part, operation);
        return *this;
    }

    /// The status of the first failure, or 0.
    int Status() const { return m_status; }

private:
    int m_status = kOk;
};

}  // namespace lanthorn
