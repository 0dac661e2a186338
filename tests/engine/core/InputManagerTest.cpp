/*
 * Checks what the input manager reports, frame by frame, for keys, mouse and joysticks. A test
 * starts the manager, pushes events, runs a frame and then asks for state. Key codes carry the
 * device slot above the low byte and the key or button within it, so 0x201 is byte 1 of the mouse
 * slot; the codes 0x1xx stand for combined keys and 0xF00 for a change in the current frame. State
 * lives in the manager between frames, so the order of pushes and frames inside a test matters.
 */
#include "engine/core/InputManager.h"

#include "engine/core/cApplication.h"
#include "tests/support/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Drives the real application window: events are pushed into SDL's queue as a player's
// input would arrive, pumped through the window layer's message queue, and read by the
// input manager one frame at a time.
class InputManagerTest : public testsupport::AppWindowTest
{
protected:
    // The test owns the instance. The pointer is null if none was created, and deleting null does
    // nothing.
    void TearDown() override { delete input; }

    void StartInput(bool joysticks = false)
    {
        input = InputManager::CreateInstance();
        ASSERT_TRUE(input->Init(joysticks));
    }

    // Every waiting event through the window layer, then one input frame.
    bool Frame()
    {
        // Pumping has to come first: events still waiting in SDL's queue would otherwise miss this
        // update. The result is that of Update, false when the devices could not be read.
        testsupport::PumpAppMessages();
        return input->Update(0.016f);
    }

    InputManager* input { nullptr };
};

// Pairs the key pushed into SDL with the code the manager is asked for.
struct KeyCase {
    SDL_Scancode scancode;
    std::int32_t code;
};

TEST_F(InputManagerTest, HeldKeyIsDownEveryFrameAndPressedOnlyInTheFirst)
{
    StartInput();
    // Keys that exist twice keep separate codes here, such as 0x01C for Return and 0x09C for Enter
    // on the keypad; the shared codes have a test of their own.
    const KeyCase keys[] = {
        { SDL_SCANCODE_ESCAPE, 0x001 },
        { SDL_SCANCODE_1, 0x002 },
        { SDL_SCANCODE_2, 0x003 },
        { SDL_SCANCODE_3, 0x004 },
        { SDL_SCANCODE_4, 0x005 },
        { SDL_SCANCODE_5, 0x006 },
        { SDL_SCANCODE_RETURN, 0x01C },
        { SDL_SCANCODE_KP_ENTER, 0x09C },
        { SDL_SCANCODE_LCTRL, 0x01D },
        { SDL_SCANCODE_RCTRL, 0x09D },
        { SDL_SCANCODE_LSHIFT, 0x02A },
        { SDL_SCANCODE_RSHIFT, 0x036 },
        { SDL_SCANCODE_LALT, 0x038 },
        { SDL_SCANCODE_RALT, 0x0B8 },
        { SDL_SCANCODE_Z, 0x02C },
        { SDL_SCANCODE_X, 0x02D },
        { SDL_SCANCODE_C, 0x02E },
        { SDL_SCANCODE_F3, 0x03D },
        { SDL_SCANCODE_F9, 0x043 },
        { SDL_SCANCODE_PAGEDOWN, 0x0D1 },
        { SDL_SCANCODE_LEFT, 0x0CB },
    };
    for (const KeyCase& key : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(key.scancode));
        PushKey(windowId, key.scancode, true);
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input->IsKeyDown(key.code));
        EXPECT_TRUE(input->IsKeyPressed(key.code));
        // A held key sets the high bit of its byte, while a mouse button reads as 1.
        EXPECT_EQ(input->GetState(InputManager::SLOT_KEYBOARD)[key.code], 0x80);

        // Auto-repeat while held changes nothing.
        PushKey(windowId, key.scancode, true);
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input->IsKeyDown(key.code));
        EXPECT_FALSE(input->IsKeyPressed(key.code));

        PushKey(windowId, key.scancode, false);
        ASSERT_TRUE(Frame());
        EXPECT_FALSE(input->IsKeyDown(key.code));
        EXPECT_FALSE(input->IsKeyPressed(key.code));
        // In the frame of the release the previous state still shows the key down, which is how a
        // change between two frames can be told.
        EXPECT_EQ(input->GetPreviousState(InputManager::SLOT_KEYBOARD)[key.code], 0x80);
    }
}

TEST_F(InputManagerTest, EitherKeyOfAPairSetsTheCombinedSlot)
{
    StartInput();
    // Both keys of a pair expect the same code, and each is pressed alone, so neither can hide
    // behind its partner.
    const KeyCase keys[] = {
        { SDL_SCANCODE_RETURN, 0x100 },
        { SDL_SCANCODE_KP_ENTER, 0x100 },
        { SDL_SCANCODE_LALT, 0x101 },
        { SDL_SCANCODE_RALT, 0x101 },
        { SDL_SCANCODE_LCTRL, 0x102 },
        { SDL_SCANCODE_RCTRL, 0x102 },
        { SDL_SCANCODE_LSHIFT, 0x103 },
        { SDL_SCANCODE_RSHIFT, 0x103 },
    };
    for (const KeyCase& key : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(key.scancode));
        PushKey(windowId, key.scancode, true);
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input->IsKeyPressed(key.code));
        EXPECT_TRUE(input->IsKeyDown(0x1FF)); // some key is down
        EXPECT_TRUE(input->IsKeyDown(0xF00));
        // The other three combined codes must stay up, or a key would be counted towards the wrong
        // pair.
        for (std::int32_t other = 0x100; other <= 0x103; ++other) {
            if (other != key.code) {
                EXPECT_FALSE(input->IsKeyDown(other)) << std::hex << other;
            }
        }

        // No event was pushed for this frame: the key stays down because it is held, but it is no
        // longer newly pressed.
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input->IsKeyDown(key.code));
        EXPECT_FALSE(input->IsKeyPressed(key.code));
        EXPECT_FALSE(input->IsKeyDown(0xF00)); // nothing changed in this frame

        // Letting go is a change of the combined slot too.
        PushKey(windowId, key.scancode, false);
        ASSERT_TRUE(Frame());
        EXPECT_FALSE(input->IsKeyDown(key.code));
        EXPECT_FALSE(input->IsKeyDown(0x1FF));
        EXPECT_TRUE(input->IsKeyDown(0xF00));
    }

    // A key outside the pairs: only the any-key byte of the combined slot.
    PushKey(windowId, SDL_SCANCODE_A, true);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input->IsKeyDown(0x1FF));
    // The any-key code has a first frame of its own, just like a single key.
    EXPECT_TRUE(input->IsKeyPressed(0x1FF));
    for (std::int32_t code = 0x100; code <= 0x103; ++code)
        EXPECT_FALSE(input->IsKeyDown(code));
}

TEST_F(InputManagerTest, MouseButtonsWheelMotionAndCursorInClientPixels)
{
    StartInput();
    const struct {
        Uint8 button;
        std::int32_t code;
    } buttons[] = { { SDL_BUTTON_LEFT, 0x200 }, { SDL_BUTTON_RIGHT, 0x201 }, { SDL_BUTTON_MIDDLE, 0x202 },
        { SDL_BUTTON_X1, 0x203 } };
    // The first read acquires the mouse; only an acquired mouse signals its changes.
    ASSERT_TRUE(Frame());
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.code);
        // A button event carries the cursor position too, so the position checked below needs no
        // motion event.
        PushButton(windowId, b.button, true, 120, 80);
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input->IsKeyDown(b.code));
        EXPECT_TRUE(input->IsKeyPressed(b.code));
        // The mask strips the slot and leaves the button's index: 0x203 becomes byte 3.
        EXPECT_EQ(input->GetState(InputManager::SLOT_MOUSE)[b.code & 0xFF], 1);
        EXPECT_TRUE(input->IsKeyDown(0xF00));
        EXPECT_EQ(input->GetMousePosition().x, 120.0f);
        EXPECT_EQ(input->GetMousePosition().y, 80.0f);

        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input->IsKeyDown(b.code));
        EXPECT_FALSE(input->IsKeyPressed(b.code));
        // Holding a button is not a change.
        EXPECT_FALSE(input->IsKeyDown(0xF00));

        PushButton(windowId, b.button, false, 120, 80);
        ASSERT_TRUE(Frame());
        EXPECT_FALSE(input->IsKeyDown(b.code));
    }

    // Motion and the wheel of one frame add up; the next quiet frame has none.
    PushMotion(windowId, 200, 150, 50, 40);
    PushMotion(windowId, 300, 200, 100, 50);
    PushWheel(windowId, -2);
    ASSERT_TRUE(Frame());
    // The relative motions add up to 50 + 100 and 40 + 50, and two wheel steps back count -120
    // each. The cursor position is not summed; it is the last one reported.
    EXPECT_EQ(input->GetDelta(InputManager::SLOT_MOUSE).x, 150.0f);
    EXPECT_EQ(input->GetDelta(InputManager::SLOT_MOUSE).y, 90.0f);
    EXPECT_EQ(input->GetDelta(InputManager::SLOT_MOUSE).z, -240.0f);
    EXPECT_EQ(input->GetMousePosition().x, 300.0f);
    EXPECT_EQ(input->GetMousePosition().y, 200.0f);
    EXPECT_TRUE(input->IsKeyDown(0xF00));
    ASSERT_TRUE(Frame());
    // Motion starts from zero in each frame, while the position stays until the mouse moves again.
    EXPECT_EQ(input->GetDelta(InputManager::SLOT_MOUSE).x, 0.0f);
    EXPECT_EQ(input->GetMousePosition().x, 300.0f);

    // Codes of slots without a device are never down.
    for (std::int32_t slot = 7; slot <= 14; ++slot)
        EXPECT_FALSE(input->IsKeyDown(slot << 8));
}

TEST_F(InputManagerTest, CursorSeenOverAnotherWindowIsGivenInTheApplicationsClientArea)
{
    StartInput();
    // The other window stands at (300, 200), so its point (10, 20) is (310, 220) on the screen.
    // Less this window's origin of (100, 50), that gives (210, 170).
    SDL_SetWindowPosition(platform::SdlWindowOf(app->GetWindow()), 100, 50);
    SDL_Window* other = SDL_CreateWindow("other", 300, 200, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr);
    PushMotion(SDL_GetWindowID(other), 10, 20, 1, 1);
    Frame();
    EXPECT_EQ(input->GetMousePosition().x, 210.0f);
    EXPECT_EQ(input->GetMousePosition().y, 170.0f);
    SDL_DestroyWindow(other);
}

TEST_F(InputManagerTest, NoPhantomPressAfterFailedRead)
{
    StartInput();
    PushKey(windowId, SDL_SCANCODE_Z, true);
    ASSERT_TRUE(Frame());
    // After the release the current state has Z up and the previous one has it down. A failed
    // frame that exchanged the two would report Z as newly pressed.
    PushKey(windowId, SDL_SCANCODE_Z, false);
    ASSERT_TRUE(Frame());

    // In the background the devices cannot be read: the frame fails and keeps its state.
    PushFocus(windowId, false);
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(input->IsKeyDown(0x02C));
    EXPECT_FALSE(input->IsKeyPressed(0x02C));
    EXPECT_FALSE(input->IsKeyDown(0x1FF));
    // A second failed frame is needed as well, since an exchange in every frame would show the
    // mistake in just one of two.
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(input->IsKeyPressed(0x02C));

    PushFocus(windowId, true);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input->IsKeyDown(0x02C));
    EXPECT_FALSE(input->IsKeyPressed(0x02C));
}

TEST_F(InputManagerTest, KeysAndButtonsHeldWhenTheWindowWentToTheBackgroundAreUpWhenItReturns)
{
    StartInput();
    PushKey(windowId, SDL_SCANCODE_X, true);
    // No release is pushed for the key or the button in this test, so the loss of focus itself has
    // to clear them.
    PushButton(windowId, SDL_BUTTON_LEFT, true, 5, 5);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(input->IsKeyDown(0x02D));

    // Let go while another window had the keyboard: this program never hears of it.
    PushFocus(windowId, false);
    EXPECT_FALSE(Frame());
    PushFocus(windowId, true);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input->IsKeyDown(0x02D));
    EXPECT_FALSE(input->IsKeyDown(0x200));
}

TEST_F(InputManagerTest, KeysReachTheInputManagerThroughTheMainLoop)
{
    StartInput();
    PushKey(windowId, SDL_SCANCODE_5, true);
    PushButton(windowId, SDL_BUTTON_LEFT, true, 40, 30);
    std::vector<bool> keyPressed, buttonDown;
    int frames = 0;
    // The loop delivers the waiting events itself, so the callback calls Update directly and not
    // Frame.
    app->Run(
        [&](float dt) {
            input->Update(dt);
            keyPressed.push_back(input->IsKeyPressed(0x006));
            buttonDown.push_back(input->IsKeyDown(0x200));
            if (frames == 0) {
                // Pushed from inside the first frame, after its update, so the release can reach
                // the manager in a later frame at the earliest.
                PushKey(windowId, SDL_SCANCODE_5, false);
                PushButton(windowId, SDL_BUTTON_LEFT, false, 40, 30);
            }
            // Ends the loop after the fourth call.
            return ++frames < 4;
        },
        [] { return true; });
    // Guards the indexing below: a loop that ran a different number of frames stops the test here.
    ASSERT_EQ(keyPressed.size(), 4u);
    EXPECT_EQ(keyPressed, (std::vector<bool> { true, false, false, false }));
    EXPECT_TRUE(buttonDown[0]);
    EXPECT_FALSE(buttonDown[3]);
    EXPECT_EQ(input->GetMousePosition().x, 40.0f);
}

TEST_F(InputManagerTest, BeforeInitNothingIsDownAndUpdateFails)
{
    // Created but not initialised, which is the state under test; TearDown still deletes it.
    input = InputManager::CreateInstance();
    PushKey(windowId, SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(input->IsKeyDown(0x001));
    EXPECT_FALSE(input->IsKeyDown(0xF00));
    // The state of each slot has to be readable even now. Byte 255 is the one that codes ending in
    // FF look at, such as 0x1FF.
    for (std::int32_t slot = 0; slot < InputManager::SLOT_COUNT; ++slot)
        EXPECT_EQ(input->GetState(slot)[255], 0);
}

// Virtual joysticks stand in for real ones. SDL drops joystick input while no window has the
// focus, which on the headless display is always, unless told otherwise.
class InputManagerJoystickTest : public InputManagerTest
{
protected:
    void SetUp() override
    {
        InputManagerTest::SetUp();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // SDL counts the users of a subsystem. This start lets the test attach joysticks before
        // the manager exists, and TearDown gives it back.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    }

    void TearDown() override
    {
        // The manager goes first, before the joysticks it reads are closed and detached.
        delete input;
        input = nullptr;
        for (SDL_Joystick* joystick : joysticks)
            SDL_JoystickClose(joystick);
        // Detaching renumbers the devices that remain, so the loop takes the last index afresh
        // each time. It stops at the first device that is not virtual and leaves real hardware
        // attached.
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(SDL_NumJoysticks() - 1))
            SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    SDL_Joystick* Attach()
    {
        // Two axes, 24 buttons and no hats; more than 16 buttons are needed to reach past the
        // any-button range.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 24, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The index can shift when devices come and go. The opened handle stays with its joystick,
        // and it is what the calls that set axes and buttons take.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        joysticks.push_back(joystick);
        return joystick;
    }

    std::vector<SDL_Joystick*> joysticks;
};

TEST_F(InputManagerJoystickTest, AxesAreScaledWithADeadZoneAndButtonsAreRead)
{
    SDL_Joystick* stick = Attach();
    StartInput(true);

    // The full deflection maps to 10. Half way gives 0.4 / 0.9 = 0.444 of it, or 4.44, and the
    // value expected is the whole number 4. The dead zone ends near 3277, so 3000 still reads as
    // zero on either side.
    const struct {
        Sint16 raw;
        float scaled;
    } axes[] = {
        { 0, 0.0f }, { 3000, 0.0f }, // inside the 10 % dead zone
        { -3000, 0.0f }, { 32767, 10.0f }, { -32768, -10.0f },
        { 16384, 4.0f }, // half way: (0.5 - 0.1) / 0.9 of the range beyond the dead zone
    };
    for (const auto& axis : axes) {
        SCOPED_TRACE(axis.raw);
        SDL_JoystickSetVirtualAxis(stick, 0, axis.raw);
        SDL_JoystickSetVirtualAxis(stick, 1, axis.raw);
        Frame();
        EXPECT_EQ(input->GetDelta(InputManager::SLOT_JOYSTICK_1).x, axis.scaled);
        EXPECT_EQ(input->GetDelta(InputManager::SLOT_JOYSTICK_1).y, axis.scaled);
    }

    // The position integrates the deflection frame by frame.
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualAxis(stick, 1, 0);
    Frame();
    // The sweep above has already moved the position, so the check is relative. Two frames at full
    // deflection add 10 each, whatever the frame time passed to Update.
    const float before = input->GetPosition(InputManager::SLOT_JOYSTICK_1).x;
    Frame();
    Frame();
    EXPECT_EQ(input->GetPosition(InputManager::SLOT_JOYSTICK_1).x, before + 20.0f);

    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(input->IsKeyDown(0x300));
    EXPECT_TRUE(input->IsKeyPressed(0x300));
    EXPECT_EQ(input->GetState(InputManager::SLOT_JOYSTICK_1)[0], 0x80);
    EXPECT_TRUE(input->IsKeyDown(0x3FF));
    Frame();
    EXPECT_TRUE(input->IsKeyDown(0x300));
    EXPECT_FALSE(input->IsKeyPressed(0x300));

    // Button 20 counts as itself, but not for the any-button byte (buttons 0 to 15 only).
    SDL_JoystickSetVirtualButton(stick, 0, SDL_RELEASED);
    // Button 20 is 0x14, so its code in the first joystick's slot is 0x314.
    SDL_JoystickSetVirtualButton(stick, 20, SDL_PRESSED);
    Frame();
    EXPECT_FALSE(input->IsKeyDown(0x300));
    EXPECT_TRUE(input->IsKeyDown(0x314));
    EXPECT_FALSE(input->IsKeyDown(0x3FF));
}

TEST_F(InputManagerJoystickTest, OnlyTheFirstFourJoysticksAreUsed)
{
    // Two more than there are slots for.
    for (int i = 0; i < 6; ++i)
        Attach();
    StartInput(true);

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        SDL_JoystickSetVirtualButton(joysticks[static_cast<std::size_t>(i)], 1, SDL_PRESSED);
        Frame();
        int slotsDown = 0;
        for (std::int32_t slot = InputManager::SLOT_JOYSTICK_1; slot < InputManager::SLOT_COUNT; ++slot)
            slotsDown += input->IsKeyPressed(slot << 8 | 1) ? 1 : 0;
        // Counting over the joystick slots catches a button that shows up in two of them, and a
        // fifth or sixth joystick that shows up in one.
        EXPECT_EQ(slotsDown, i < 4 ? 1 : 0);
        if (i < 4) {
            EXPECT_TRUE(input->IsKeyPressed((InputManager::SLOT_JOYSTICK_1 + i) << 8 | 1));
        }
        // Released and read once more, so that the next pass starts with this button up and counts
        // just its own joystick.
        SDL_JoystickSetVirtualButton(joysticks[static_cast<std::size_t>(i)], 1, SDL_RELEASED);
        Frame();
    }
}

TEST_F(InputManagerJoystickTest, JoysticksStayOffUnlessSwitchedOn)
{
    SDL_Joystick* stick = Attach();
    // The joystick is attached and working, so the button stays up only because Init was told to
    // leave joysticks off.
    StartInput(false);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    Frame();
    EXPECT_FALSE(input->IsKeyDown(0x300));
}

} // namespace
