#pragma once

// One joystick, opened by its instance. Axes are scaled into the range set for them (0 to
// 65535 until SetRange) with a dead zone around the centre (none until SetDeadZone): inside
// it the axis reports the centre, and outside it the rest of the travel is spread over the
// whole half range, so full deflection still reaches the end. Poll brings the state up to
// date; unplugging loses the acquisition for good.

#include "platform/InputDevice.h"

#include <array>

struct _SDL_Joystick;

namespace platform {

class JoystickDevice final : public InputDevice
{
public:
    JoystickDevice(InputSystem* owner, std::int32_t instance);

    // False when the joystick could not be opened; such a device is released at once.
    bool IsOpen() const { return m_joystick != nullptr; }

    InputResult Poll() override;
    InputResult GetCapabilities(DeviceCaps& caps) const override;
    InputResult SetRange(std::uint32_t axisOffset, std::int32_t min, std::int32_t max) override;
    InputResult SetDeadZone(std::uint32_t axisOffset, std::uint32_t deadZone) override;

private:
    ~JoystickDevice() override;

    struct Axis {
        std::int32_t min { 0 };
        std::int32_t max { 65535 };
        std::uint32_t deadZone { 0 };
    };

    // lX to lRz and the two sliders, in the order of JoystickState.
    static constexpr std::size_t kAxes = 8;

    void OnEvent(const OsEvent&) override {}
    void ReadState(void* data) override;
    bool IsAttached() const override;
    Axis* FindAxis(std::uint32_t axisOffset);
    static std::int32_t Scale(std::int16_t raw, const Axis& axis);

    _SDL_Joystick* m_joystick { nullptr };
    std::array<Axis, kAxes> m_axes {};
};

} // namespace platform
