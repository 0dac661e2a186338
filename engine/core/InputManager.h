#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "platform/AutoResetEvent.h"

#include <array>
#include <cstdint>
#include <utility>

namespace platform {
class InputSystem;
class InputDevice;
struct Window;
}

// Reads the keyboard, the mouse and up to four joysticks once per frame and keeps, per
// device slot, this frame's and the previous frame's state.
//
// A key code is slot << 8 | index: the low byte indexes the slot's 256-byte array and bits
// 8 to 11 name the slot; slot 15 stands for the any-change flag. So 0x001 is Escape, 0x100
// Enter (either), 0x1FF any key, 0x200 the left mouse button, 0x300 the first button of
// joystick 1 and 0xF00 the any-change flag.
class InputManager final : public Singletone<InputManager>
{
public:
    enum Slot : std::int32_t {
        SLOT_KEYBOARD = 0,   // by scan code, non-zero while down
        SLOT_COMBINED = 1,   // 0 Enter, 1 Alt, 2 Ctrl, 3 Shift (either key), 255 any key down
        SLOT_MOUSE = 2,      // 0 left, 1 right, 2 middle, 3 fourth button
        SLOT_JOYSTICK_1 = 3, // to 6: buttons 0 to 31; 255 any of buttons 0 to 15 down
        SLOT_COUNT = 7,
        SLOT_ANY_CHANGE = 15,
    };

    static constexpr int MAX_JOYSTICKS = 4;
    static constexpr std::size_t STATE_SIZE = 256;

    ~InputManager() override;

    // False when a keyboard or mouse step fails; what was set up before stays set up.
    bool Init(bool joysticks);
    // False when the keyboard or the mouse could not be read (the window is in the
    // background); the state of this frame then stays as it was.
    bool Update(float dt);

    bool IsKeyDown(std::int32_t code) const;
    // Down in this frame and not (or differently) in the previous one.
    bool IsKeyPressed(std::int32_t code) const;
    const std::uint8_t* GetState(std::int32_t slot) const;
    const std::uint8_t* GetPreviousState(std::int32_t slot) const;
    // The cursor in the application window's client area, in pixels, y down.
    Vector2 GetMousePosition() const;
    Vector3 GetDelta(std::int32_t slot) const;
    Vector2 GetPosition(std::int32_t slot) const;

private:
    friend class Singletone<InputManager>;
    InputManager();

    struct DeviceSlot {
        platform::InputDevice* device { nullptr };
        std::array<std::array<std::uint8_t, STATE_SIZE>, 2> arrays {};
        // The previous frame is kept by swapping these, never by copying.
        std::uint8_t* current { nullptr };
        std::uint8_t* previous { nullptr };
        bool changed { false };
        std::int32_t last_index { 0 };
        Vector3 delta;
        Vector2 position;

        void Swap() { std::swap(current, previous); }
    };

    bool ReadWithRetries(platform::InputDevice* device, std::uint32_t size, void* data);
    void ReadKeyboardCombinations();
    void ReadJoystick(DeviceSlot& slot);
    void InitJoysticks(platform::Window* window);
    Vector2 CursorPosition() const;
    const DeviceSlot* FindSlot(std::int32_t slot) const;

    platform::InputSystem* m_input { nullptr };
    platform::AutoResetEvent m_mouse_event;
    std::array<DeviceSlot, SLOT_COUNT> m_slots;
    bool m_any_change { false };
    bool m_previous_any_change { false };
};
