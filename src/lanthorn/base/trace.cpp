/*
 * Writes trace messages to standard error or to a named log file, which is opened and closed again
 * for each message. Only the file's name lasts between calls, so a message is in the file even if
 * the process ends right after it.
 */
#include "lanthorn/base/trace.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

// Built on first use, so that tracing works during the construction of other statics.
std::string& LogFileName() {
    static std::string name;
    return name;
}

/// The log file for the duration of one call; null stands for standard error.
std::FILE* g_openLog = nullptr;

void OpenLog(const char* mode) {
    // A failed open leaves null here, and DYTrace then falls back to standard error.
    if (!LogFileName().empty()) g_openLog = std::fopen(LogFileName().c_str(), mode);
}

}  // namespace

void DYTrace(const char* format, ...) {
    OpenLog("a+");
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(g_openLog ? g_openLog : stderr, format, arguments);
    va_end(arguments);
    DYTraceClose();
}

int DYTraceSetLogFile(TextView name) {
    LogFileName() = name;
    // Opening for writing empties the file; later messages append to it.
    OpenLog("w");
    DYTraceClose();
    return kOk;
}

void DYTraceResetLogFile() {
    LogFileName().clear();
}

void DYTraceUseStderr() {
    DYTraceClose();
}

int DYTraceClose() {
    std::FILE* log = std::exchange(g_openLog, nullptr);
    return log && std::fclose(log) != 0 ? kFailed : kOk;
}

void DYAssertFailed(const char* expression, const char* file, int line) {
    const std::string message = Join("Assertion Failed: ", expression, " ", file, " ", std::to_string(line));
    // The message is passed as an argument because an expression may contain a percent sign.
    DYTrace("%s", message.c_str());
    std::fprintf(stderr, "\nOh No: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

int TraceFailure(int status, const char* operation) {
    if (status != kOk) DYTrace("ERROR : %s\n", operation);
    return status;
}

void TraceAddress(const char* className, const void* object) {
    DYTrace("%s : %" PRIxPTR " \n", className, reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace lanthorn
