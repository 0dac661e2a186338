/*
 * Keeps a table of held keys from key events, whether or not the device is acquired, so a key
 * already down shows in the first read after Acquire.
 */
#include "platform/sdl/KeyboardDevice.h"

#include "platform/ScanCodes.h"
#include "platform/sdl/OsEvent.h"

#include <SDL.h>

#include <cstring>

namespace platform {

InputResult KeyboardDevice::GetCapabilities(DeviceCaps& caps) const
{
    caps = DeviceCaps { DIDEVTYPE_KEYBOARD, 0, KEYBOARD_STATE_SIZE, 0 };
    return DI_OK;
}

void KeyboardDevice::OnEvent(const OsEvent& event)
{
    const SDL_Event& e = event.sdl;
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
        return;
    const std::uint8_t code = ScanCodeFromScancode(e.key.keysym.scancode);
    // Keys without a scan code are dropped, so entry 0 is never set.
    if (code == 0)
        return;
    const std::uint8_t value = e.type == SDL_KEYDOWN ? 0x80 : 0;
    if (m_keys[code] == value)
        return; // auto-repeat
    // Stored before the signal, so a woken reader finds the new value.
    m_keys[code] = value;
    SignalChange();
}

void KeyboardDevice::ReadState(void* data)
{
    std::memcpy(data, m_keys.data(), m_keys.size());
}

} // namespace platform
