#include "engine/core/cApplication.h"

#include "tests/support/FakeTimeSource.h"
#include "tests/support/SdlEvents.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;

class cApplicationTest : public testsupport::AppWindowTest
{
protected:
    // Runs the loop for at most `frames` frames.
    int RunFrames(int frames, const std::function<void(float)>& step = {})
    {
        int count = 0;
        return app->Run(
            [&](float dt) {
                if (step)
                    step(dt);
                return ++count < frames;
            },
            [] { return true; });
    }

    testsupport::FakeTimeSource clock;
};

struct Recorder {
    std::vector<bool> calls;
    void OnEvent(bool value) { calls.push_back(value); }
};

TEST_F(cApplicationTest, FrameTimeStartsAtZeroAndIsCappedAcrossATickWrap)
{
    clock.ticks = 0xFFFFFFFFu - 20;
    const std::vector<std::uint32_t> gaps { 0, 50, 5000, 16 };
    std::vector<float> seen;
    int renders = 0;
    size_t frame = 0;
    app->Run(
        [&](float dt) {
            seen.push_back(dt);
            ++frame;
            if (frame < gaps.size())
                clock.AdvanceMs(gaps[frame]);
            return frame < gaps.size();
        },
        [&] {
            ++renders;
            return true;
        });

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_FLOAT_EQ(seen[1], 0.05f); // crosses the 32-bit wrap
    EXPECT_FLOAT_EQ(seen[2], 0.1f);
    EXPECT_FLOAT_EQ(seen[3], 0.016f);
    // The frame whose update asked to stop still rendered.
    EXPECT_EQ(renders, 4);
}

TEST_F(cApplicationTest, QuitEventEndsTheLoopWithoutAFrame)
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int updates = 0;
    EXPECT_EQ(RunFrames(100, [&](float) { ++updates; }), 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(cApplicationTest, CloseCommandAndAltF4ReachTheHandlerWithTheQuitFlag)
{
    Recorder recorder;
    app->SetCloseHandler(MakeDelegate(&recorder, &Recorder::OnEvent));

    PushWindowEvent(windowId, SDL_WINDOWEVENT_CLOSE);
    PushKey(windowId, SDL_SCANCODE_F4, true, KMOD_LALT);
    RunFrames(1);
    EXPECT_EQ(recorder.calls, (std::vector<bool> { false, false }));
    // The window is still there: the handler decides.
    EXPECT_TRUE(SDL_GetWindowFlags(platform::SdlWindowOf(app->GetWindow())) & SDL_WINDOW_SHOWN);

    app->Quit();
    PushWindowEvent(windowId, SDL_WINDOWEVENT_CLOSE);
    app->Run([](float) { return true; }, [] { return true; });
    // Quit already requested: the loop ends before it takes the message.
    EXPECT_EQ(recorder.calls.size(), 2u);
}

// A desktop's close button reaches SDL as a close of the last window, which SDL would follow
// with a quit event of its own: the game would end without its question.
TEST_F(cApplicationTest, CloseOfTheOnlyWindowIsNoQuit)
{
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE));
}

TEST_F(cApplicationTest, AllWaitingMessagesAreHandledBeforeAFrame)
{
    PushText(windowId, "ab");
    PushKey(windowId, SDL_SCANCODE_X, true, 0);
    PushText(windowId, "\xE2\x82\xAC"); // the euro sign, one UTF-16 unit
    char16_t seen = 0;
    bool typed = false;
    RunFrames(1, [&](float) {
        seen = app->m_key_char;
        typed = app->m_char_flag && app->m_key_flag;
    });
    EXPECT_EQ(seen, u'\u20AC');
    EXPECT_TRUE(typed);
    // The key flag is cleared after each frame.
    EXPECT_FALSE(app->m_key_flag);
}

// Motion, key releases and clicks become no message of their own; a frame per such event
// would leave a fast mouse's events queueing up faster than frames take them.
TEST_F(cApplicationTest, EventsWithoutMessagesAreTakenBeforeAFrame)
{
    for (int i = 0; i < 20; ++i) {
        SDL_Event e {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.xrel = 1;
        SDL_PushEvent(&e);
    }
    SDL_Event up {};
    up.type = SDL_KEYUP;
    up.key.windowID = windowId;
    up.key.keysym.scancode = SDL_SCANCODE_Z;
    SDL_PushEvent(&up);
    int waitingAtFirstFrame = -1;
    RunFrames(1,
        [&](float) { waitingAtFirstFrame = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); });
    EXPECT_EQ(waitingAtFirstFrame, 0);
}

TEST_F(cApplicationTest, KeyRecordKeepsKeyCodesAndDropsControlCharacters)
{
    char16_t afterKey = 0;
    bool charFlag = true;
    PushKey(windowId, SDL_SCANCODE_Z, true, 0);
    PushText(windowId, "\t");
    RunFrames(1, [&](float) {
        afterKey = app->m_key_char;
        charFlag = app->m_char_flag;
    });
    EXPECT_EQ(afterKey, u'Z'); // the key code, not the tab
    EXPECT_FALSE(charFlag);
}

TEST_F(cApplicationTest, ActivationListenersHearOnlyChangesWhileRunning)
{
    Recorder recorder;
    auto handler = MakeDelegate(&recorder, &Recorder::OnEvent);
    app->AddActivateHandler(handler);
    app->AddActivateHandler(MakeDelegate(&recorder, &Recorder::OnEvent)); // an equal delegate

    PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_GAINED); // already active when the loop starts
    PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_GAINED);
    int frames = 0;
    std::vector<bool> atFirstFrame;
    RunFrames(1, [&](float) {
        ++frames;
        atFirstFrame = recorder.calls;
    });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(atFirstFrame, (std::vector<bool> { false, true }));
}

// A minimised window restored: the window system sends its own events first and the focus
// comes back only after a while. The loop, idle meanwhile, must draw again soon after it.
TEST_F(cApplicationTest, RestoredWindowDrawsAgainSoonAfterItsFocusReturns)
{
    using Clock = std::chrono::steady_clock;
    PushFocus(windowId, false);
    std::atomic<bool> focused { false };
    std::atomic<Clock::rep> focusedAt { 0 };
    std::thread windowSystem([&] {
        for (Uint8 event : { SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
                 SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_EXPOSED }) {
            PushWindowEvent(windowId, event);
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        }
        focusedAt = Clock::now().time_since_epoch().count();
        focused = true;
        PushFocus(windowId, true);
    });

    bool drewBeforeFocus = false;
    Clock::duration delay {};
    RunFrames(1, [&](float) {
        drewBeforeFocus = !focused;
        delay = Clock::now() - Clock::time_point(Clock::duration(focusedAt.load()));
    });
    windowSystem.join();

    EXPECT_FALSE(drewBeforeFocus);
    EXPECT_LT(delay, std::chrono::milliseconds(platform::APP_MESSAGE_WAIT_MS + 500));
}

TEST_F(cApplicationTest, SecondInstanceLockIsRefused)
{
    cApplication* other = cApplication::CreateInstance();
    EXPECT_FALSE(other->Create(WindowCreateInfo {}, className.c_str(), className.c_str()));
    EXPECT_EQ(other->GetWindow(), nullptr);
}

TEST_F(cApplicationTest, WindowModeSetsTheClientArea)
{
    app->SetWindowMode(10, 20, 800, 600, false);
    EXPECT_EQ(app->GetClientWidth(), 800);
    EXPECT_EQ(app->GetClientHeight(), 600);
    EXPECT_FALSE(app->IsFullScreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(platform::SdlWindowOf(app->GetWindow()), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// A termination request that arrives once the instance lock shows the program as running, but
// before its window exists, must end it through the loop and the shutdown that saves, not kill
// it on the spot. Run in a fresh process, where nothing has started SDL yet.
TEST(cApplicationDeathTest, TerminationDuringStartUpEndsThroughTheLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cApplication* app = cApplication::CreateInstance();
            const char* name = "AppTest TerminationDuringStartUp";
            app->LockInstance(name);
            std::raise(SIGTERM);
            const bool created = app->Create(WindowCreateInfo {}, name, name);
            int frames = 0;
            app->Run(
                [&](float) {
                    ++frames;
                    return true;
                },
                [] { return true; });
            std::_Exit(created && frames == 0 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// The window layer has no error number, so the entry gives its reason and no number that
// would always read 0.
TEST(cApplicationDeathTest, FailedClassRegistrationLogsTheReasonAndNoNumber)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            cApplication* app = cApplication::CreateInstance();
            const char* name = "AppTest FailedClassRegistration";
            const bool created = app->Create(WindowCreateInfo {}, name, name);
            std::_Exit(created ? 2 : 0);
        },
        testing::ExitedWithCode(0),
        testing::AllOf(testing::HasSubstr("Class registering failed"), testing::HasSubstr("no-such-driver"),
            testing::Not(testing::HasSubstr("HR:"))));
}

} // namespace

namespace {

TEST_F(cApplicationTest, RemovedActivationListenerHearsNothing)
{
    Recorder kept;
    Recorder removed;
    app->AddActivateHandler(MakeDelegate(&kept, &Recorder::OnEvent));
    app->AddActivateHandler(MakeDelegate(&removed, &Recorder::OnEvent));
    app->RemoveActivateHandler(MakeDelegate(&removed, &Recorder::OnEvent));

    PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrames(1);
    EXPECT_EQ(kept.calls, (std::vector<bool> { false, true }));
    EXPECT_TRUE(removed.calls.empty());
}

} // namespace
