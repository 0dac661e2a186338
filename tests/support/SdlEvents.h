#pragma once

// Input as a player's would arrive: SDL events pushed into SDL's queue, for the window layer's
// message pump to take, and a fixture that gives each test a real application window to push
// them to. Test harness only.

#include "engine/core/cApplication.h"
#include "platform/Window.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void PushKey(Uint32 window, SDL_Scancode scancode, bool down, Uint16 mod = 0)
{
    SDL_Event e {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

inline void PushText(Uint32 window, const char* text)
{
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

inline void PushButton(Uint32 window, Uint8 button, bool down, int x, int y)
{
    SDL_Event e {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

inline void PushMotion(Uint32 window, int x, int y, int dx, int dy)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

inline void PushWheel(Uint32 window, int notches)
{
    SDL_Event e {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

inline void PushWindowEvent(Uint32 window, Uint8 event)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = event;
    SDL_PushEvent(&e);
}

inline void PushFocus(Uint32 window, bool gained)
{
    PushWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

// Every waiting event through the window layer's message queue.
inline void PumpAppMessages()
{
    platform::QueuedMessage msg;
    for (;;) {
        if (platform::PeekAppMessage()) {
            platform::GetAppMessage(msg);
            platform::DispatchAppMessage(msg);
        } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            break;
        }
    }
}

// A fresh application window for each test, its queue empty. The class name carries the
// test's name, so that its instance lock is its own.
class AppWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        app = cApplication::CreateInstance();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        className = std::string(test->test_suite_name()) + " " + test->name();
        ASSERT_TRUE(app->Create(WindowCreateInfo {}, className.c_str(), className.c_str()));
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        windowId = SDL_GetWindowID(platform::SdlWindowOf(app->GetWindow()));
    }

    cApplication* app { nullptr };
    std::string className;
    Uint32 windowId { 0 };
};

} // namespace testsupport
