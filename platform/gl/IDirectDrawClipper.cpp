/*
 * Stores a clipper's window once SdlWindowOf finds one behind it, else changes nothing.
 */
#include "platform/DDraw7.h"

#include "platform/sdl/SdlWindow.h"

namespace platform {

HRESULT IDirectDrawClipper::SetHWnd(std::uint32_t, Window* window)
{
    if (!SdlWindowOf(window))
        return DDERR_INVALIDPARAMS;
    m_window = window;
    return DD_OK;
}

} // namespace platform
