/*
 * Checks where trace output goes: to a log file that has been set, or to standard error when there
 * is none or it cannot be opened. The log target is shared state, so tests that set it reset it
 * before they finish. Dumps and failed assertions are compared with their full text.
 */
#include "lanthorn/base/trace.h"

#include <sstream>

#include <gtest/gtest.h>

#include "lanthorn/base/node.h"
#include "lanthorn/base/status.h"
#include "support/files.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

std::string StandardErrorOfOneFailure() {
    testing::internal::CaptureStderr();
    TraceFailure(kFailed, "X");
    return testing::internal::GetCapturedStderr();
}

TEST(Trace, AppendsToTheEmptiedLogFileUntilItIsReset) {
    const test::ScratchFolder folder;
    // The folder and file names of 200 characters each make a long path, and the old content must
    // vanish when the log is set.
    const std::string log = folder.Write(std::string(200, 'd') + "/" + std::string(200, 'f'), "stale");
    DYTraceSetLogFile(log);
    EXPECT_EQ(TraceFailure(kNotFound, "A::B"), kNotFound);
    // A status of kOk passes through without a line in the log.
    TraceFailure(kOk, "Silent");
    DYTrace("%d\n", 2);
    DYTraceResetLogFile();

    EXPECT_EQ(StandardErrorOfOneFailure(), "ERROR : X\n");
    EXPECT_EQ(test::ReadFile(log), "ERROR : A::B\n2\n");
}

TEST(Trace, FallsBackToStandardErrorWhenTheLogCannotBeOpened) {
    const test::ScratchFolder folder;
    // Setting the log reports success even though its folder does not exist; the fallback shows in
    // the next output.
    EXPECT_EQ(DYTraceSetLogFile(folder.Path("absent/t.log")), kOk);
    EXPECT_EQ(StandardErrorOfOneFailure(), "ERROR : X\n");
    DYTraceResetLogFile();
}

TEST(Trace, DumpsShowWholeAddresses) {
    const CDYBCNode node;
    test::TraceCapture trace;
    node.Dump();
    node.Name().Dump();

    std::ostringstream expected;
    // Going through uintptr_t prints the pointer at its full width, so an address cut to 32 bits
    // would differ.
    expected << std::hex << "CDYBCNode : " << reinterpret_cast<std::uintptr_t>(&node)
             << " \nCDYBCString : " << reinterpret_cast<std::uintptr_t>(&node.Name()) << " \n0 - [Null]\n";
    EXPECT_EQ(trace.Take(), expected.str());
    EXPECT_EQ(trace.Text(), "");
}

TEST(TraceDeathTest, AFailedAssertionLogsItsWholeTextAsDataAndFailsTheProcess) {
    // The percent signs must come out as they are and not act as format directives, and the length
    // tests for a fixed buffer.
    const std::string expression = "i %s %n " + std::string(600, 'x');
    const test::TraceCapture trace;
    // The call ends its process, so it runs in a child while the parent goes on to read the log.
    EXPECT_EXIT(DYAssertFailed(expression.c_str(), "a.cpp", 7), testing::ExitedWithCode(EXIT_FAILURE),
                "Oh No.*a.cpp 7");
    EXPECT_EQ(trace.Text(), "Assertion Failed: " + expression + " a.cpp 7");
}

}  // namespace
}  // namespace lanthorn
