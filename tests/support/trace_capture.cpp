/*
 * Sends the trace to a scratch file from construction to destruction and reads it back from there.
 */
#include "support/trace_capture.h"

#include "lanthorn/base/trace.h"

namespace lanthorn::test {

TraceCapture::TraceCapture() {
    DYTraceSetLogFile(m_path);
}

TraceCapture::~TraceCapture() {
    DYTraceResetLogFile();
}

std::string TraceCapture::Text() const {
    return ReadFile(m_path);
}

std::string TraceCapture::Take() {
    std::string text = Text();
    // Read first: setting the path again starts the log afresh.
    DYTraceSetLogFile(m_path);
    return text;
}

}  // namespace lanthorn::test
