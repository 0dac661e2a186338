#pragma once

// The input system: the object that makes the input devices, shaped like the interface the
// input manager was designed against. The system keyboard and mouse are always there;
// joysticks are looked for only when asked for (the joystick subsystem starts then), and a
// joystick's instance stays valid while it stays plugged in.
//
// Counted like the devices; every device holds the system that made it, so the system goes
// when both the caller's reference and every device are released. Main thread only.

#include "platform/InputDevice.h"
#include "platform/InputResults.h"

#include <cstdint>
#include <string>

namespace platform {

// Which device: the system keyboard, the system mouse, or one joystick by its instance.
struct DeviceGuid {
    DeviceType type { DIDEVTYPE_KEYBOARD };
    std::int32_t instance { 0 };
};

constexpr DeviceGuid GUID_SysKeyboard { DIDEVTYPE_KEYBOARD, 0 };
constexpr DeviceGuid GUID_SysMouse { DIDEVTYPE_MOUSE, 0 };

struct DeviceInstance {
    DeviceGuid guidInstance;
    std::string name;
};

constexpr std::uint32_t INPUT_VERSION = 0x0700;

enum EnumDevicesFlags : std::uint32_t {
    DIEDFL_ALLDEVICES = 0,
    DIEDFL_ATTACHEDONLY = 1,
};

// Returns true to go on with the next device, false to stop.
using EnumDevicesCallback = bool (*)(const DeviceInstance& instance, void* context);

class InputSystem final
{
public:
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // `instance` is the application's instance handle (unused here); `version` the interface
    // version the caller was written for, at most INPUT_VERSION.
    static InputResult Create(void* instance, std::uint32_t version, InputSystem** system);

    std::uint32_t AddRef();
    std::uint32_t Release();

    InputResult CreateDevice(const DeviceGuid& guid, InputDevice** device);
    // deviceType 0 lists every kind; the devices are listed in a stable order.
    InputResult EnumDevices(std::uint32_t deviceType, EnumDevicesCallback callback, void* context, std::uint32_t flags);

private:
    InputSystem() = default;
    ~InputSystem();

    bool StartJoysticks();

    std::uint32_t m_references { 1 };
    bool m_joysticks_started { false };
};

} // namespace platform
