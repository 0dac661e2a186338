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

std::intptr_t PassOn(platform::Window* w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
{
    return platform::DefaultWindowProc(w, m, wp, lp);
}

// A window made at the size it will be shown at has a framebuffer of that size from the start,
// which some drivers keep through every later resize.
TEST(WindowTest, WindowIsMadeAtTheAskedSizeOrTheLayersDefault)
{
    ASSERT_TRUE(platform::RegisterWindowClass("WindowTest", PassOn));
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case c : { Case { 800, 600, 800, 600 }, Case { 0, 0, 640, 480 }, Case { 300, 0, 640, 480 } }) {
        platform::Window* window = platform::CreateAppWindow(
            "WindowTest", "WindowTest", platform::WindowStyle::Popup, nullptr, c.width, c.height);
        ASSERT_NE(window, nullptr) << platform::LastErrorText();
        int width = 0, height = 0;
        platform::ClientSize(window, width, height);
        EXPECT_EQ(width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.expectedHeight) << c.width << "x" << c.height;
    }
}

} // namespace
