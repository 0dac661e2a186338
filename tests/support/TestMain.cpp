// Every test binary runs headless through the real SDL and GL paths, and never touches the
// user's own files: the per-user folder is redirected into a temporary root.
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIODELAY", "0", 0);
    setenv("XDG_DATA_HOME", (testsupport::TempRoot() + "/xdg").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
