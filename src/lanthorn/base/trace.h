// The process-wide trace output, through which failed operations are reported. It is not guarded against threads.
#pragma once

#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// Writes to standard error, or appends to the log file when one is set and can be opened.
[[gnu::format(printf, 1, 2)]] void DYTrace(const char* format, ...);

/// Creates or empties the file and sends the trace there. Returns 0 even when it cannot be created.
int DYTraceSetLogFile(TextView name);
void DYTraceResetLogFile();
/// Makes standard error the current stream; a log file that is set still receives the next message.
void DYTraceUseStderr();
/// Closes the current stream unless it is standard error; 4 when that fails.
int DYTraceClose();

/// Reports the assertion and ends the process with a failure code.
[[noreturn]] void DYAssertFailed(const char* expression, const char* file, int line);

/// Traces the name of an operation ("Class::Method") when its status is not 0, and returns the status.
int TraceFailure(int status, const char* operation);

/// The first line of an object's `Dump`.
void TraceAddress(const char* className, const void* object);

}  // namespace lanthorn
