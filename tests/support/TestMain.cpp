// Every test binary runs headless through the real SDL and GL paths, and never touches the
// user's own files: the per-user folder is redirected into a temporary root. The debugger
// output is sent to standard error, where the tests read it.
#include "platform/DebuggerOutput.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#define ORV_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORV_TEST_TSAN 1
#endif
#endif

#ifdef ORV_TEST_TSAN
// The software GL driver's worker threads hand fences back to the drawing thread through
// synchronisation the uninstrumented driver does not show to ThreadSanitizer, so a frame read
// back or presented now and then reports a race between two places inside the driver.
// Only stacks that pass through the driver's own module are silenced.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:_dri.so\n"
           "race:libgallium\n";
}
#endif

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIODELAY", "0", 0);
    // The disk driver writes its output into the current directory unless told otherwise.
    setenv("SDL_DISKAUDIOFILE", (testsupport::TempRoot() + "/sdlaudio.raw").c_str(), 0);
    setenv("XDG_DATA_HOME", (testsupport::TempRoot() + "/xdg").c_str(), 1);
    platform::SetDebuggerOutputToStandardError(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
