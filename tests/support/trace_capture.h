#pragma once

#include <string>

#include "support/files.h"

namespace lanthorn::test {

/// Collects the trace output while it lives, and keeps it off standard error. One at a time.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();

    /// What has been traced since construction or the last `Take`.
    std::string Text() const;
    std::string Take();

private:
    ScratchFolder m_folder;
    std::string m_path = m_folder.Path("trace.log");
};

}  // namespace lanthorn::test
