/*
 * Takes a keyboard device through set-up, acquisition, loss and recovery on a window, and checks
 * the result codes on the way. Focus changes do not come from the desktop: PushFocus pushes them
 * as SDL events and runs the platform's message loop until they are handled. Order matters: the
 * data format has to be set before Acquire, and a lost device has to be acquired again before it
 * can be read.
 */
#include "platform/InputDevice.h"

#include "platform/InputSystem.h"
#include "platform/Window.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

std::intptr_t TestProc(Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    return DefaultWindowProc(window, message, wparam, lparam);
}

// Returns when neither an application message nor an SDL event is waiting. An SDL event need not
// lead to a message, so an empty message queue alone would not show that the focus change was
// taken in.
void PushFocus(Window* window, bool gained)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SdlWindowOf(window));
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    QueuedMessage msg;
    for (;;) {
        if (PeekAppMessage()) {
            GetAppMessage(msg);
            DispatchAppMessage(msg);
        } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            break;
        }
    }
}

TEST(InputDeviceTest, NewerInterfaceVersionIsRefused)
{
    InputSystem* system = nullptr;
    EXPECT_EQ(InputSystem::Create(nullptr, INPUT_VERSION + 0x100, &system), DIERR_OLDDIRECTINPUTVERSION);
    // A refusal leaves the pointer null, so there is nothing to release.
    EXPECT_EQ(system, nullptr);
}

// The retry rule of the input manager rests on this cycle: lost once, then not acquired, and
// no acquisition while another window is in front.
TEST(InputDeviceTest, ForegroundDeviceIsLostInTheBackgroundAndAcquiredAgainInFront)
{
    ASSERT_TRUE(RegisterWindowClass("InputDeviceTest", TestProc));
    Window* window = CreateAppWindow("InputDeviceTest", "InputDeviceTest", WindowStyle::Popup, nullptr);
    ASSERT_NE(window, nullptr);
    InputSystem* system = nullptr;
    ASSERT_EQ(InputSystem::Create(nullptr, INPUT_VERSION, &system), DI_OK);
    InputDevice* keyboard = nullptr;
    ASSERT_EQ(system->CreateDevice(GUID_SysKeyboard, &keyboard), DI_OK);

    std::uint8_t keys[KEYBOARD_STATE_SIZE] {};
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::Mouse), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->SetDataFormat(DataFormat::Keyboard), DI_OK);
    // Foreground alone is incomplete: the level must also say whether access is exclusive.
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    // The size is checked even on an acquired device, and one byte short is refused.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys) - 1, keys), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    // The level cannot be changed while the device is acquired.
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_ACQUIRED);

    PushFocus(window, false);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

    PushFocus(window, true);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);

    // The device holds the system: both go with the last release.
    EXPECT_EQ(system->Release(), 1u);
    EXPECT_EQ(keyboard->Release(), 0u);
}

} // namespace
} // namespace platform
