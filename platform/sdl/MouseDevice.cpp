/*
 * Gathers mouse events into one MouseState. Motion and wheel add up only while acquired and are
 * cleared by each read and each new acquisition, while buttons are followed all the time and keep
 * their value across reads. Each recorded change ends in SignalChange.
 */
#include "platform/sdl/MouseDevice.h"

#include "platform/sdl/OsEvent.h"

#include <SDL.h>

namespace platform {

namespace {

// One wheel notch in Windows units, so two notches add 240 to lZ.
constexpr std::int32_t kWheelNotch = 120;

// Left, right, middle, fourth: SDL counts left, middle, right.
int ButtonIndex(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

} // namespace

InputResult MouseDevice::GetCapabilities(DeviceCaps& caps) const
{
    caps = DeviceCaps { DIDEVTYPE_MOUSE, 3, 4, 0 };
    return DI_OK;
}

void MouseDevice::OnEvent(const OsEvent& event)
{
    const SDL_Event& e = event.sdl;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (!IsAcquired())
            return;
        m_state.lX += e.motion.xrel;
        m_state.lY += e.motion.yrel;
        break;
    case SDL_MOUSEWHEEL: {
        if (!IsAcquired())
            return;
        // SDL negates the values when the system scrolls in the flipped direction; this turns them
        // back.
        const std::int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        m_state.lZ += notches * kWheelNotch;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int index = ButtonIndex(e.button.button);
        // Buttons past the fourth have no slot and raise no signal.
        if (index < 0)
            return;
        m_state.rgbButtons[index] = e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        break;
    }
    default:
        return;
    }
    SignalChange();
}

void MouseDevice::ReadState(void* data)
{
    *static_cast<MouseState*>(data) = m_state;
    // Only movement is cleared, so the next read starts from zero but a held button still reads as
    // down.
    m_state.lX = m_state.lY = m_state.lZ = 0;
}

void MouseDevice::OnAcquire()
{
    m_state.lX = m_state.lY = m_state.lZ = 0;
}

void MouseDevice::OnFocusLost()
{
    // Releases that happen in another window may never arrive here, so a held button would
    // otherwise stay down.
    m_state = MouseState {};
}

} // namespace platform
