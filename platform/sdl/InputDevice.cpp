/*
 * Gives every input device its shared life: a reference count, the acquire and lose cycle that
 * follows window focus, and the checks before a read. The one raw listener hands each event to
 * every live device, first to TrackFocus and then to the device's own OnEvent, so a focus change
 * is settled before the device handles the event. Format, cooperative level and notification
 * change only while unacquired, and Acquire refuses until a format is set. A read passes
 * CheckReadable before it reaches the subclass's ReadState.
 */
#include "platform/InputDevice.h"

#include "platform/AutoResetEvent.h"
#include "platform/InputSystem.h"
#include "platform/sdl/OsEvent.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// One listener feeds every live device. It is registered once and never removed, and the
// list is never freed, so a device released at process exit (by a singleton's destructor)
// touches neither the window layer's statics nor a destroyed list.
std::vector<InputDevice*>& LiveDevices()
{
    static auto* devices = new std::vector<InputDevice*>();
    return *devices;
}

std::uint32_t FormatSize(DataFormat format)
{
    switch (format) {
    case DataFormat::Keyboard:
        return KEYBOARD_STATE_SIZE;
    case DataFormat::Mouse:
        return sizeof(MouseState);
    case DataFormat::Joystick:
        return sizeof(JoystickState);
    }
    return 0;
}

bool HasOneOf(std::uint32_t flags, std::uint32_t a, std::uint32_t b)
{
    // True when exactly one of the two is set; both or neither makes the cooperative level
    // invalid.
    return ((flags & a) != 0) != ((flags & b) != 0);
}

} // namespace

InputDevice::InputDevice(InputSystem* owner, DataFormat format)
    : m_owner(owner)
    , m_native_format(format)
{
    // Held until the destructor, so the system outlives its devices.
    m_owner->AddRef();
    static const bool listening = [] {
        AddRawEventListener(&InputDevice::OnRawEvent, nullptr);
        return true;
    }();
    (void)listening;
    LiveDevices().push_back(this);
}

InputDevice::~InputDevice()
{
    auto& devices = LiveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    m_owner->Release();
}

std::uint32_t InputDevice::AddRef()
{
    return ++m_references;
}

std::uint32_t InputDevice::Release()
{
    const std::uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

InputResult InputDevice::SetDataFormat(DataFormat format)
{
    if (m_acquired)
        return DIERR_ACQUIRED;
    if (format != m_native_format)
        return DIERR_INVALIDPARAM;
    m_format_set = true;
    return DI_OK;
}

InputResult InputDevice::SetCooperativeLevel(Window* window, std::uint32_t flags)
{
    if (m_acquired)
        return DIERR_ACQUIRED;
    if (!HasOneOf(flags, DISCL_EXCLUSIVE, DISCL_NONEXCLUSIVE) || !HasOneOf(flags, DISCL_FOREGROUND, DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    SDL_Window* sdl = SdlWindowOf(window);
    if ((flags & DISCL_FOREGROUND) && !sdl)
        return DIERR_INVALIDPARAM;
    m_level = flags;
    m_window_id = sdl ? SDL_GetWindowID(sdl) : 0;
    // Without a window the device counts as in front for good, because TrackFocus ignores window
    // id 0. Otherwise the present focus is asked for, since the window may have gained it before
    // this call.
    m_foreground = !sdl || IsHeadlessDisplay() || (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return DI_OK;
}

InputResult InputDevice::Acquire()
{
    if (!m_format_set)
        return DIERR_INVALIDPARAM;
    if (!IsAttached())
        return DIERR_UNPLUGGED;
    if ((m_level & DISCL_FOREGROUND) && !m_foreground)
        return DIERR_OTHERAPPHASPRIO;
    m_lost = false;
    if (m_acquired)
        return DI_NOEFFECT;
    m_acquired = true;
    OnAcquire();
    return DI_OK;
}

InputResult InputDevice::Unacquire()
{
    m_lost = false;
    if (!m_acquired)
        return DI_NOEFFECT;
    m_acquired = false;
    return DI_OK;
}

InputResult InputDevice::CheckReadable()
{
    // A loss of focus is reported once: the first read gives DIERR_INPUTLOST, later ones
    // DIERR_NOTACQUIRED until Acquire succeeds.
    if (!m_acquired && m_lost) {
        m_lost = false;
        return DIERR_INPUTLOST;
    }
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    // Unplugging is noticed only here, on a read or poll; Acquire then refuses while the device
    // stays detached.
    if (!IsAttached()) {
        m_acquired = false;
        return DIERR_INPUTLOST;
    }
    return DI_OK;
}

InputResult InputDevice::GetDeviceState(std::uint32_t size, void* data)
{
    // Checked before CheckReadable, so a call with a wrong size does not use up the one report of
    // a loss.
    if (!data || size != FormatSize(m_native_format))
        return DIERR_INVALIDPARAM;
    const InputResult readable = CheckReadable();
    if (InputFailed(readable))
        return readable;
    ReadState(data);
    return DI_OK;
}

InputResult InputDevice::SetEventNotification(AutoResetEvent* event)
{
    if (m_acquired)
        return DIERR_ACQUIRED;
    m_event = event;
    return DI_OK;
}

InputResult InputDevice::Poll()
{
    const InputResult readable = CheckReadable();
    // State kept from events needs no fetching, so success is DI_NOEFFECT; the joystick overrides
    // this.
    return InputFailed(readable) ? readable : DI_NOEFFECT;
}

InputResult InputDevice::SetRange(std::uint32_t, std::int32_t, std::int32_t)
{
    return DIERR_INVALIDPARAM;
}

InputResult InputDevice::SetDeadZone(std::uint32_t, std::uint32_t)
{
    return DIERR_INVALIDPARAM;
}

void InputDevice::SignalChange()
{
    if (m_acquired && m_event)
        m_event->Set();
}

void InputDevice::TrackFocus(const OsEvent& event)
{
    const SDL_Event& e = event.sdl;
    if (e.type != SDL_WINDOWEVENT || m_window_id == 0)
        return;
    bool inFront = m_foreground;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        inFront = e.window.windowID == m_window_id; // one window has the focus at a time
    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && e.window.windowID == m_window_id)
        inFront = false;
    // Only a real change goes on, so OnFocusLost runs once for each loss.
    if (inFront == m_foreground)
        return;
    m_foreground = inFront;
    if (!inFront) {
        // A background device stays acquired, yet OnFocusLost below still runs for it, so its held
        // keys or buttons are cleared too.
        if ((m_level & DISCL_FOREGROUND) && m_acquired) {
            m_acquired = false;
            m_lost = true;
        }
        OnFocusLost();
    }
}

void InputDevice::OnRawEvent(const OsEvent& event, void*)
{
    auto& devices = LiveDevices();
    // Walked by index, which stays usable if the list grows and moves its storage during a
    // callback.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        devices[i]->TrackFocus(event);
        devices[i]->OnEvent(event);
    }
}

} // namespace platform
