#pragma once

// The system mouse: the motion and wheel movement since the previous read (gathered only
// while acquired, as nothing is buffered for an unacquired device) and the four buttons,
// kept from the mouse events the pump sees.

#include "platform/InputDevice.h"

namespace platform {

class MouseDevice final : public InputDevice
{
public:
    explicit MouseDevice(InputSystem* owner)
        : InputDevice(owner, DataFormat::Mouse)
    {}

    InputResult GetCapabilities(DeviceCaps& caps) const override;

private:
    ~MouseDevice() override = default;

    void OnEvent(const OsEvent& event) override;
    void ReadState(void* data) override;
    void OnAcquire() override;
    void OnFocusLost() override;

    MouseState m_state;
};

} // namespace platform
