#include "platform/DebuggerOutput.h"

#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Writes a line now and then until it reaches standard error or the deadline passes.
bool OutputAppearsWithin(std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        testing::internal::CaptureStderr();
        platform::WriteDebuggerOutput("seen\n");
        if (testing::internal::GetCapturedStderr() == "seen\n")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

// The answer to "is a debugger attached" is kept for a while; a tracer that attaches after
// output was already refused must still get the output once that while is over.
TEST(DebuggerOutputTest, DebuggerAttachingAfterEarlierOutputReceivesWhatFollows)
{
    platform::SetDebuggerOutputToStandardError(false);
    testing::internal::CaptureStderr();
    platform::WriteDebuggerOutput("unseen\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    int attached[2];
    int release[2];
    ASSERT_EQ(pipe(attached), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t parent = getpid();
    const pid_t tracer = fork();
    ASSERT_GE(tracer, 0);
    if (tracer == 0) {
        // Seizing leaves the traced process running; the tracer's exit detaches it.
        const char ok = ptrace(PTRACE_SEIZE, parent, nullptr, nullptr) == 0 ? 1 : 0;
        if (write(attached[1], &ok, 1) != 1)
            _exit(1);
        char done = 0;
        if (read(release[0], &done, 1) < 0)
            _exit(1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(attached[0], &ok, 1), 1);
    const bool seen = ok != 0 && OutputAppearsWithin(std::chrono::seconds(10));
    const char done = 1;
    EXPECT_EQ(write(release[1], &done, 1), 1);
    int status = 0;
    waitpid(tracer, &status, 0);
    for (int fd : { attached[0], attached[1], release[0], release[1] })
        close(fd);
    platform::SetDebuggerOutputToStandardError(true);
    if (ok == 0)
        GTEST_SKIP() << "this machine lets no process trace another";
    EXPECT_TRUE(seen);
}
