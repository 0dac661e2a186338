#pragma once

// An input device shaped like the ones the input manager was designed against: created by
// an InputSystem, given a data format and a cooperative level, acquired, and read once per
// frame with GetDeviceState. The state is kept by the layer from the OS events the message
// pump sees (never read back from the OS), so a pushed event counts exactly like a real one.
//
// A device at the foreground level can be acquired and read only while its window has the
// input focus; when the window loses it the device loses its acquisition, the next read says
// DIERR_INPUTLOST and further Acquire calls say DIERR_OTHERAPPHASPRIO until the window is in
// front again. On a headless display, where no window ever gets the focus, a window counts as
// in front until it is told otherwise.
//
// Devices are counted: AddRef adds a holder, Release drops one and deletes the device with
// the last. Main thread only.

#include "platform/InputResults.h"

#include <cstddef>
#include <cstdint>

namespace platform {

struct Window;
struct OsEvent;
class AutoResetEvent;
class InputSystem;

// The data formats: a 256-byte scan-code array, a MouseState, a JoystickState.
enum class DataFormat { Keyboard, Mouse, Joystick };

enum CooperativeLevel : std::uint32_t {
    DISCL_EXCLUSIVE = 0x1,
    DISCL_NONEXCLUSIVE = 0x2,
    DISCL_FOREGROUND = 0x4,
    DISCL_BACKGROUND = 0x8,
};

constexpr std::uint32_t KEYBOARD_STATE_SIZE = 256;

// Motion since the previous read in mickeys (here: pixels), the wheel in 120ths of a notch,
// buttons 0x80 while down: left, right, middle, fourth.
struct MouseState {
    std::int32_t lX { 0 };
    std::int32_t lY { 0 };
    std::int32_t lZ { 0 };
    std::uint8_t rgbButtons[4] {};
};
static_assert(sizeof(MouseState) == 16);

// Axes within their ranges (see JoystickDevice), hats in hundredths of a degree clockwise
// from up or 0xFFFFFFFF when centred, buttons 0x80 while down.
struct JoystickState {
    std::int32_t lX { 0 };
    std::int32_t lY { 0 };
    std::int32_t lZ { 0 };
    std::int32_t lRx { 0 };
    std::int32_t lRy { 0 };
    std::int32_t lRz { 0 };
    std::int32_t rglSlider[2] {};
    std::uint32_t rgdwPOV[4] {};
    std::uint8_t rgbButtons[32] {};
};
static_assert(sizeof(JoystickState) == 80);

// Axis offsets in JoystickState, which name an axis in SetRange and SetDeadZone.
constexpr std::uint32_t DIJOFS_X = offsetof(JoystickState, lX);
constexpr std::uint32_t DIJOFS_Y = offsetof(JoystickState, lY);
constexpr std::uint32_t DIJOFS_Z = offsetof(JoystickState, lZ);

enum DeviceType : std::uint32_t {
    DIDEVTYPE_MOUSE = 2,
    DIDEVTYPE_KEYBOARD = 3,
    DIDEVTYPE_JOYSTICK = 4,
};

struct DeviceCaps {
    std::uint32_t devType { 0 };
    std::uint32_t axes { 0 };
    std::uint32_t buttons { 0 };
    std::uint32_t povs { 0 };
};

class InputDevice
{
public:
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    std::uint32_t AddRef();
    std::uint32_t Release();

    // Only the device's own format is accepted; not while acquired.
    InputResult SetDataFormat(DataFormat format);
    // One of DISCL_EXCLUSIVE / DISCL_NONEXCLUSIVE and one of DISCL_FOREGROUND /
    // DISCL_BACKGROUND; a foreground device needs its window. Not while acquired.
    InputResult SetCooperativeLevel(Window* window, std::uint32_t flags);
    InputResult Acquire();
    InputResult Unacquire();
    // `size` must be the format's size.
    InputResult GetDeviceState(std::uint32_t size, void* data);
    // The event is raised whenever the acquired device's state changes; null stops that.
    InputResult SetEventNotification(AutoResetEvent* event);
    // Brings a polled device's state up to date; DI_NOEFFECT for devices that need no poll.
    virtual InputResult Poll();
    virtual InputResult GetCapabilities(DeviceCaps& caps) const = 0;
    // The range an axis reports and its dead zone in ten-thousandths of the range around
    // the centre; axes are named by their offset (DIJOFS_X, ...). Only joysticks have them.
    virtual InputResult SetRange(std::uint32_t axisOffset, std::int32_t min, std::int32_t max);
    virtual InputResult SetDeadZone(std::uint32_t axisOffset, std::uint32_t deadZone);

protected:
    InputDevice(InputSystem* owner, DataFormat format);
    virtual ~InputDevice();

    // Every event the pump sees, after the device's focus has been brought up to date.
    virtual void OnEvent(const OsEvent& event) = 0;
    // Fills `data` (of the format's size) while the device is acquired.
    virtual void ReadState(void* data) = 0;
    virtual void OnAcquire() {}
    // The device's window went to the background: keys and buttons let go meanwhile are
    // never seen, so nothing may stay down.
    virtual void OnFocusLost() {}
    virtual bool IsAttached() const { return true; }

    bool IsAcquired() const { return m_acquired; }
    InputResult CheckReadable();
    void SignalChange();

private:
    static void OnRawEvent(const OsEvent& event, void* user);
    void TrackFocus(const OsEvent& event);

    InputSystem* m_owner { nullptr };
    std::uint32_t m_references { 1 };
    const DataFormat m_native_format;
    bool m_format_set { false };
    std::uint32_t m_level { DISCL_NONEXCLUSIVE | DISCL_BACKGROUND };
    std::uint32_t m_window_id { 0 };
    bool m_foreground { true };
    bool m_acquired { false };
    bool m_lost { false };
    AutoResetEvent* m_event { nullptr };
};

} // namespace platform
