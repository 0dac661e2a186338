#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Some window systems bring an event in only with a later pump of their queue, so a wait for
// a message must end by itself now and then; it must still wait, or an idle program spins.
TEST(WindowTest, WaitForAMessageEndsWithinItsBoundWhenNothingArrives)
{
    ASSERT_TRUE(platform::StartMessageQueue());
    platform::QueuedMessage message;
    while (platform::PeekAppMessage())
        platform::GetAppMessage(message);

    // Ends a wait that never ends by itself, so the failure shows as one instead of a hang.
    std::atomic<bool> done { false };
    std::thread watchdog([&] {
        for (int waited = 0; waited < 3000 && !done; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            SDL_Event e {};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    platform::WaitAppMessage();
    const auto waited = std::chrono::steady_clock::now() - start;
    done = true;
    watchdog.join();

    EXPECT_GE(waited, std::chrono::milliseconds(platform::APP_MESSAGE_WAIT_MS / 2));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

} // namespace
