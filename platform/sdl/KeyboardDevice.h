#pragma once

// The system keyboard: 256 bytes indexed by scan code (ScanCodes.h), 0x80 while the key is
// down, kept from the key events the pump sees.

#include "platform/InputDevice.h"

#include <array>

namespace platform {

class KeyboardDevice final : public InputDevice
{
public:
    explicit KeyboardDevice(InputSystem* owner)
        : InputDevice(owner, DataFormat::Keyboard)
    {}

    InputResult GetCapabilities(DeviceCaps& caps) const override;

private:
    ~KeyboardDevice() override = default;

    void OnEvent(const OsEvent& event) override;
    void ReadState(void* data) override;
    void OnFocusLost() override { m_keys.fill(0); }

    std::array<std::uint8_t, KEYBOARD_STATE_SIZE> m_keys {};
};

} // namespace platform
