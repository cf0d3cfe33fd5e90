// Log lines: priority letter, tag and text on standard error.
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Captures standard error around calls to the two log functions and compares it with the exact
// text expected, newline included. One test goes through the priorities, with a value outside the
// named ones that must give a question mark; the other checks formatted arguments.
struct LogCase {
    LogPriority priority;
    const char* expected;
};

TEST(Log, WritesOneLinePerMessageWithPriorityLetterAndTag) {
    const LogCase cases[] = {
        {LogPriority::Verbose, "V/main: hello\n"},        {LogPriority::Debug, "D/main: hello\n"},
        {LogPriority::Info, "I/main: hello\n"},           {LogPriority::Warn, "W/main: hello\n"},
        {LogPriority::Error, "E/main: hello\n"},          {LogPriority::Fatal, "F/main: hello\n"},
        {static_cast<LogPriority>(0), "?/main: hello\n"},
    };
    for (const LogCase& c : cases) {
        ::testing::internal::CaptureStderr();
        logWrite(c.priority, "main", "hello");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST(Log, FormatsLikePrintf) {
    ::testing::internal::CaptureStderr();
    logFormat(LogPriority::Debug, "main", "%d apples, %s", 3, "ripe");
    // An empty message still writes its prefix and newline.
    logFormat(LogPriority::Info, "main", "%s", "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "D/main: 3 apples, ripe\nI/main: \n");
}

} // namespace
} // namespace engine
