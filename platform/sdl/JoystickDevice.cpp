/*
 * Reads one SDL joystick into a JoystickState when asked, rather than gathering events. The caller
 * sets ranges and dead zones by axis offset, calls Poll to refresh SDL's values, then
 * GetDeviceState, which reaches ReadState and scales each axis with its own settings.
 */
#include "platform/sdl/JoystickDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Reported for a hat at rest and for hat slots the joystick does not have.
constexpr std::uint32_t kCentredPov = 0xFFFFFFFFu;

// Hundredths of a degree, clockwise from up: right is 9000 and left is 27000.
std::uint32_t PovFromHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return kCentredPov;
    }
}

} // namespace

JoystickDevice::JoystickDevice(InputSystem* owner, std::int32_t instance)
    : InputDevice(owner, DataFormat::Joystick)
{
    // SDL opens by index, so the instance is searched for first. If it has gone, m_joystick stays
    // null and IsOpen is false.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
            m_joystick = SDL_JoystickOpen(i);
            break;
        }
    }
}

JoystickDevice::~JoystickDevice()
{
    if (m_joystick)
        SDL_JoystickClose(m_joystick);
}

InputResult JoystickDevice::Poll()
{
    const InputResult readable = CheckReadable();
    if (InputFailed(readable))
        return readable;
    // Refreshes SDL's joystick values, which ReadState then picks up.
    SDL_JoystickUpdate();
    return DI_OK;
}

InputResult JoystickDevice::GetCapabilities(DeviceCaps& caps) const
{
    if (!m_joystick)
        return DIERR_NOTINITIALIZED;
    caps.devType = DIDEVTYPE_JOYSTICK;
    // SDL returns a negative count on failure, which would become a huge unsigned number.
    caps.axes = static_cast<std::uint32_t>(std::max(0, SDL_JoystickNumAxes(m_joystick)));
    caps.buttons = static_cast<std::uint32_t>(std::max(0, SDL_JoystickNumButtons(m_joystick)));
    caps.povs = static_cast<std::uint32_t>(std::max(0, SDL_JoystickNumHats(m_joystick)));
    return DI_OK;
}

JoystickDevice::Axis* JoystickDevice::FindAxis(std::uint32_t axisOffset)
{
    // The offset is in bytes, four to an axis: 8 gives index 2, lZ, while 6 (not aligned) and 32
    // (past the last axis) are refused.
    if (axisOffset % sizeof(std::int32_t) != 0 || axisOffset / sizeof(std::int32_t) >= kAxes)
        return nullptr;
    return &m_axes[axisOffset / sizeof(std::int32_t)];
}

InputResult JoystickDevice::SetRange(std::uint32_t axisOffset, std::int32_t min, std::int32_t max)
{
    Axis* axis = FindAxis(axisOffset);
    if (!axis || min >= max)
        return DIERR_INVALIDPARAM;
    axis->min = min;
    axis->max = max;
    return DI_OK;
}

InputResult JoystickDevice::SetDeadZone(std::uint32_t axisOffset, std::uint32_t deadZone)
{
    Axis* axis = FindAxis(axisOffset);
    // 10000 is the whole travel. At that value no deflection gets past the dead zone, so Scale
    // never divides by zero.
    if (!axis || deadZone > 10000)
        return DIERR_INVALIDPARAM;
    axis->deadZone = deadZone;
    return DI_OK;
}

std::int32_t JoystickDevice::Scale(std::int16_t raw, const Axis& axis)
{
    // The negative side has one more step than the positive, so each has its own divisor and both
    // ends reach exactly 1 in size.
    double deflection = raw < 0 ? raw / 32768.0 : raw / 32767.0;
    const double deadZone = axis.deadZone / 10000.0;
    double magnitude = std::fabs(deflection);
    // With the range 0 to 65535 and a dead zone of 2000, raw 16384 is a deflection of about 0.5,
    // becomes (0.5 - 0.2) / 0.8 = 0.375, and comes out as 45056.
    magnitude = magnitude <= deadZone ? 0.0 : (magnitude - deadZone) / (1.0 - deadZone);
    deflection = std::copysign(magnitude, deflection);
    // Worked out in double, as the sum or difference of two 32-bit limits can overflow.
    const double centre = (static_cast<double>(axis.min) + axis.max) / 2.0;
    const double half = (static_cast<double>(axis.max) - axis.min) / 2.0;
    const double value = std::round(centre + deflection * half);
    return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(axis.min), static_cast<double>(axis.max)));
}

void JoystickDevice::ReadState(void* data)
{
    JoystickState state;
    std::int32_t* axes[kAxes] = { &state.lX, &state.lY, &state.lZ, &state.lRx, &state.lRy, &state.lRz,
        &state.rglSlider[0], &state.rglSlider[1] };
    const int axisCount = std::min<int>(SDL_JoystickNumAxes(m_joystick), kAxes);
    for (int i = 0; i < axisCount; ++i)
        *axes[i] = Scale(SDL_JoystickGetAxis(m_joystick, i), m_axes[static_cast<std::size_t>(i)]);
    const int hatCount = SDL_JoystickNumHats(m_joystick);
    // Missing hats must read as centred, because 0 would mean up.
    for (int i = 0; i < 4; ++i)
        state.rgdwPOV[i] = i < hatCount ? PovFromHat(SDL_JoystickGetHat(m_joystick, i)) : kCentredPov;
    const int buttonCount = std::min(SDL_JoystickNumButtons(m_joystick), 32);
    for (int i = 0; i < buttonCount; ++i)
        state.rgbButtons[i] = SDL_JoystickGetButton(m_joystick, i) ? 0x80 : 0;
    *static_cast<JoystickState*>(data) = state;
}

bool JoystickDevice::IsAttached() const
{
    return m_joystick && SDL_JoystickGetAttached(m_joystick);
}

} // namespace platform
