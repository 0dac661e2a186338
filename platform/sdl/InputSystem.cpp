/*
 * Makes and lists the input devices. The joystick subsystem starts only when a joystick is listed
 * or created, and stops with the system. EnumDevices gives out a DeviceGuid holding a type and,
 * for joysticks, an SDL instance, and CreateDevice turns that back into a device.
 */
#include "platform/InputSystem.h"

#include "platform/sdl/JoystickDevice.h"
#include "platform/sdl/KeyboardDevice.h"
#include "platform/sdl/MouseDevice.h"

#include <SDL.h>

namespace platform {

InputResult InputSystem::Create(void*, std::uint32_t version, InputSystem** system)
{
    if (!system)
        return DIERR_INVALIDPARAM;
    *system = nullptr;
    // A caller built for a newer interface than this one is refused; older versions are accepted.
    if (version > INPUT_VERSION)
        return DIERR_OLDDIRECTINPUTVERSION;
    *system = new InputSystem();
    return DI_OK;
}

InputSystem::~InputSystem()
{
    // Each device holds a reference here until its base destructor, which runs after
    // JoystickDevice has closed its joystick, so the subsystem never quits under an open one.
    if (m_joysticks_started)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::uint32_t InputSystem::AddRef()
{
    return ++m_references;
}

std::uint32_t InputSystem::Release()
{
    const std::uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

bool InputSystem::StartJoysticks()
{
    // A failed start is not remembered; the next call tries again.
    if (!m_joysticks_started)
        m_joysticks_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return m_joysticks_started;
}

InputResult InputSystem::CreateDevice(const DeviceGuid& guid, InputDevice** device)
{
    if (!device)
        return DIERR_INVALIDPARAM;
    *device = nullptr;
    switch (guid.type) {
    case DIDEVTYPE_KEYBOARD:
        *device = new KeyboardDevice(this);
        return DI_OK;
    case DIDEVTYPE_MOUSE:
        *device = new MouseDevice(this);
        return DI_OK;
    case DIDEVTYPE_JOYSTICK: {
        if (!StartJoysticks())
            return DIERR_DEVICENOTREG;
        auto* joystick = new JoystickDevice(this, guid.instance);
        if (!joystick->IsOpen()) {
            // Release, not delete: the destructor is private, and the base destructor also gives
            // back the reference on this system.
            joystick->Release();
            return DIERR_DEVICENOTREG;
        }
        *device = joystick;
        return DI_OK;
    }
    }
    return DIERR_DEVICENOTREG;
}

InputResult InputSystem::EnumDevices(
    std::uint32_t deviceType, EnumDevicesCallback callback, void* context, std::uint32_t)
{
    // Only attached devices are ever listed, so the flags change nothing.
    if (!callback)
        return DIERR_INVALIDPARAM;
    if (deviceType != 0 && deviceType != DIDEVTYPE_KEYBOARD && deviceType != DIDEVTYPE_MOUSE
        && deviceType != DIDEVTYPE_JOYSTICK)
        return DIERR_INVALIDPARAM;
    // A callback that returns false ends the whole listing, not just this type, and the result is
    // still DI_OK.
    if ((deviceType == 0 || deviceType == DIDEVTYPE_KEYBOARD)
        && !callback(DeviceInstance { GUID_SysKeyboard, "Keyboard" }, context))
        return DI_OK;
    if ((deviceType == 0 || deviceType == DIDEVTYPE_MOUSE)
        && !callback(DeviceInstance { GUID_SysMouse, "Mouse" }, context))
        return DI_OK;
    if ((deviceType == 0 || deviceType == DIDEVTYPE_JOYSTICK) && StartJoysticks()) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            const char* name = SDL_JoystickNameForIndex(i);
            // The instance id is stored because the index i can shift when joysticks come and go;
            // the JoystickDevice constructor looks the index up again.
            const DeviceInstance instance { DeviceGuid { DIDEVTYPE_JOYSTICK, SDL_JoystickGetDeviceInstanceID(i) },
                name ? name : "" };
            if (!callback(instance, context))
                break;
        }
    }
    return DI_OK;
}

} // namespace platform
