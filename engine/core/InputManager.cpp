// The input manager polls every device once per frame. Each slot keeps two 256-byte arrays,
// this frame's and the previous one's; a frame swaps the two pointers and reads the device
// into the array that becomes current, so "pressed" (down now, not before) needs no copy.
//
// The keyboard is read into the older array first and the arrays are swapped only once the
// read has succeeded: a failed read leaves both frames exactly as they were. Swapping first
// would make the state of two frames ago current and report a key as pressed that was let
// go long before.
//
// Slot 1 is the keyboard again, seen through four combined keys (either Enter, Alt, Ctrl,
// Shift) and an any-key byte; the mouse's buttons and the joysticks' buttons are reduced to
// 1/0 and 0x80/0 bytes. Devices are acquired by their first read, so Init leaves them
// unacquired.

#include "engine/core/InputManager.h"

#include "engine/core/cApplication.h"
#include "platform/CursorPosition.h"
#include "platform/InputSystem.h"
#include "platform/ScanCodes.h"

#include <cassert>
#include <cstring>

namespace {

// Non-exclusive and foreground: shared with other programs, and readable only while the
// window is in front.
constexpr std::uint32_t kCooperativeLevel = platform::DISCL_NONEXCLUSIVE | platform::DISCL_FOREGROUND;
constexpr int kReadAttempts = 6;
constexpr std::int32_t kJoystickRange = 10;
constexpr std::uint32_t kJoystickDeadZone = 1000; // 10 % of the range
constexpr std::size_t kAnyIndex = 255;

struct JoystickCollector {
    platform::InputSystem* input { nullptr };
    platform::InputDevice* devices[InputManager::MAX_JOYSTICKS] {};
    int count { 0 };
};

bool CollectJoystick(const platform::DeviceInstance& instance, void* context)
{
    auto& collector = *static_cast<JoystickCollector*>(context);
    if (collector.count >= InputManager::MAX_JOYSTICKS)
        return true;
    platform::InputDevice* device = nullptr;
    if (platform::InputFailed(collector.input->CreateDevice(instance.guidInstance, &device)))
        return true;
    platform::DeviceCaps caps;
    device->GetCapabilities(caps);
    collector.devices[collector.count++] = device;
    return true;
}

bool AnyNonZero(const std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return true;
    return false;
}

} // namespace

InputManager::InputManager()
{
    for (DeviceSlot& slot : m_slots) {
        slot.current = slot.arrays[0].data();
        slot.previous = slot.arrays[1].data();
    }
    m_slots[SLOT_KEYBOARD].last_index = 255;
    m_slots[SLOT_COMBINED].last_index = 4;
    m_slots[SLOT_MOUSE].last_index = 5;
    for (int i = 0; i < MAX_JOYSTICKS; ++i)
        m_slots[SLOT_JOYSTICK_1 + i].last_index = 15;
}

InputManager::~InputManager()
{
    // The keyboard sits in two slots with one reference each.
    for (DeviceSlot& slot : m_slots) {
        if (!slot.device)
            continue;
        slot.device->Unacquire();
        slot.device->Release();
        slot.device = nullptr;
    }
    if (m_input)
        m_input->Release();
}

bool InputManager::Init(bool joysticks)
{
    cApplication* app = cApplication::Instance();
    // A child window takes no input of its own: the devices follow its parent.
    platform::Window* window = app->GetParentWindow() ? app->GetParentWindow() : app->GetWindow();

    if (platform::InputFailed(
            platform::InputSystem::Create(app->GetInstanceHandle(), platform::INPUT_VERSION, &m_input)))
        return false;

    platform::InputDevice* keyboard = nullptr;
    if (platform::InputFailed(m_input->CreateDevice(platform::GUID_SysKeyboard, &keyboard)))
        return false;
    m_slots[SLOT_KEYBOARD].device = keyboard;
    if (platform::InputFailed(keyboard->SetDataFormat(platform::DataFormat::Keyboard)))
        return false;
    if (platform::InputFailed(keyboard->SetCooperativeLevel(window, kCooperativeLevel)))
        return false;
    keyboard->AddRef();
    m_slots[SLOT_COMBINED].device = keyboard;

    platform::InputDevice* mouse = nullptr;
    if (platform::InputFailed(m_input->CreateDevice(platform::GUID_SysMouse, &mouse)))
        return false;
    m_slots[SLOT_MOUSE].device = mouse;
    if (platform::InputFailed(mouse->SetDataFormat(platform::DataFormat::Mouse)))
        return false;
    if (platform::InputFailed(mouse->SetCooperativeLevel(window, kCooperativeLevel)))
        return false;
    mouse->SetEventNotification(&m_mouse_event);

    if (joysticks)
        InitJoysticks(window);

    m_slots[SLOT_MOUSE].position = CursorPosition();
    return true;
}

void InputManager::InitJoysticks(platform::Window* window)
{
    JoystickCollector collector;
    collector.input = m_input;
    m_input->EnumDevices(platform::DIDEVTYPE_JOYSTICK, &CollectJoystick, &collector, platform::DIEDFL_ATTACHEDONLY);

    for (int i = 0; i < collector.count; ++i) {
        platform::InputDevice* device = collector.devices[i];
        device->Unacquire();
        if (platform::InputFailed(device->SetDataFormat(platform::DataFormat::Joystick))) {
            device->Release();
            continue;
        }
        device->SetCooperativeLevel(window, kCooperativeLevel);
        device->Acquire();
        device->SetRange(platform::DIJOFS_X, -kJoystickRange, kJoystickRange);
        device->SetRange(platform::DIJOFS_Y, -kJoystickRange, kJoystickRange);
        device->SetDeadZone(platform::DIJOFS_X, kJoystickDeadZone);
        device->SetDeadZone(platform::DIJOFS_Y, kJoystickDeadZone);
        m_slots[SLOT_JOYSTICK_1 + i].device = device;
    }
}

bool InputManager::ReadWithRetries(platform::InputDevice* device, std::uint32_t size, void* data)
{
    if (!device)
        return false;
    if (platform::InputSucceeded(device->GetDeviceState(size, data)))
        return true;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        device->Acquire();
        if (platform::InputSucceeded(device->GetDeviceState(size, data)))
            return true;
    }
    return false;
}

bool InputManager::Update(float)
{
    // Keyboard: into the older array, which becomes current only when the read succeeded.
    DeviceSlot& keys = m_slots[SLOT_KEYBOARD];
    if (!ReadWithRetries(keys.device, platform::KEYBOARD_STATE_SIZE, keys.previous))
        return false;
    keys.Swap();

    ReadKeyboardCombinations();

    DeviceSlot& mouse = m_slots[SLOT_MOUSE];
    mouse.changed = m_mouse_event.TryWait();
    platform::MouseState state;
    if (!ReadWithRetries(mouse.device, sizeof(state), &state))
        return false;
    mouse.Swap();
    for (int i = 0; i < 4; ++i)
        mouse.current[i] = static_cast<std::uint8_t>(state.rgbButtons[i] >> 7);
    mouse.delta = Vector3(static_cast<float>(state.lX), static_cast<float>(state.lY), static_cast<float>(state.lZ));

    for (int i = 0; i < MAX_JOYSTICKS; ++i) {
        DeviceSlot& joystick = m_slots[SLOT_JOYSTICK_1 + i];
        if (!joystick.device)
            break;
        ReadJoystick(joystick);
    }

    for (DeviceSlot& slot : m_slots) {
        if (!slot.device)
            continue;
        slot.position.x += slot.delta.x;
        slot.position.y += slot.delta.y;
    }
    // The mouse position is always the cursor's, whatever the device reported.
    mouse.position = CursorPosition();

    m_previous_any_change = m_any_change;
    m_any_change = false;
    for (const DeviceSlot& slot : m_slots)
        m_any_change = m_any_change || slot.changed;
    return true;
}

void InputManager::ReadKeyboardCombinations()
{
    DeviceSlot& keys = m_slots[SLOT_KEYBOARD];
    DeviceSlot& combined = m_slots[SLOT_COMBINED];
    combined.Swap();
    keys.changed = std::memcmp(keys.current, keys.previous, STATE_SIZE - 1) != 0;

    const std::uint8_t* k = keys.current;
    combined.current[0] = (k[platform::DIK_RETURN] || k[platform::DIK_NUMPADENTER]) ? 1 : 0;
    combined.current[1] = (k[platform::DIK_LMENU] || k[platform::DIK_RMENU]) ? 1 : 0;
    combined.current[2] = (k[platform::DIK_LCONTROL] || k[platform::DIK_RCONTROL]) ? 1 : 0;
    combined.current[3] = (k[platform::DIK_LSHIFT] || k[platform::DIK_RSHIFT]) ? 1 : 0;
    combined.changed = std::memcmp(combined.current, combined.previous, 4) != 0;
    combined.current[kAnyIndex] = AnyNonZero(k, STATE_SIZE) ? 1 : 0;
}

void InputManager::ReadJoystick(DeviceSlot& slot)
{
    // A device that cannot be read this frame keeps both arrays, so it reports no new press.
    if (platform::InputFailed(slot.device->Poll())) {
        slot.device->Acquire();
        return;
    }
    platform::JoystickState state;
    if (platform::InputFailed(slot.device->GetDeviceState(sizeof(state), &state))) {
        slot.device->Acquire();
        return;
    }
    slot.delta.x = static_cast<float>(state.lX);
    slot.delta.y = static_cast<float>(state.lY);
    slot.Swap();
    for (int i = 0; i < 32; ++i)
        slot.current[i] = state.rgbButtons[i] & 0x80;
    slot.current[kAnyIndex] = AnyNonZero(slot.current, 16) ? 1 : 0;
}

Vector2 InputManager::CursorPosition() const
{
    int x = 0, y = 0;
    platform::GetCursorClientPosition(cApplication::Instance()->GetWindow(), x, y);
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

const InputManager::DeviceSlot* InputManager::FindSlot(std::int32_t slot) const
{
    return slot >= 0 && slot < SLOT_COUNT ? &m_slots[static_cast<std::size_t>(slot)] : nullptr;
}

bool InputManager::IsKeyDown(std::int32_t code) const
{
    const std::int32_t slot = (code >> 8) & 0xF;
    if (slot == SLOT_ANY_CHANGE)
        return m_any_change;
    const DeviceSlot* s = FindSlot(slot);
    return s && s->current[code & 0xFF] != 0;
}

bool InputManager::IsKeyPressed(std::int32_t code) const
{
    const std::int32_t slot = (code >> 8) & 0xF;
    if (slot == SLOT_ANY_CHANGE)
        return m_any_change && !m_previous_any_change;
    const DeviceSlot* s = FindSlot(slot);
    if (!s)
        return false;
    const std::uint8_t now = s->current[code & 0xFF];
    return now != 0 && now != s->previous[code & 0xFF];
}

const std::uint8_t* InputManager::GetState(std::int32_t slot) const
{
    const DeviceSlot* s = FindSlot(slot);
    assert(s && "no such input slot");
    return s ? s->current : nullptr;
}

const std::uint8_t* InputManager::GetPreviousState(std::int32_t slot) const
{
    const DeviceSlot* s = FindSlot(slot);
    assert(s && "no such input slot");
    return s ? s->previous : nullptr;
}

Vector2 InputManager::GetMousePosition() const
{
    return m_slots[SLOT_MOUSE].position;
}

Vector3 InputManager::GetDelta(std::int32_t slot) const
{
    const DeviceSlot* s = FindSlot(slot);
    return s ? s->delta : Vector3();
}

Vector2 InputManager::GetPosition(std::int32_t slot) const
{
    const DeviceSlot* s = FindSlot(slot);
    return s ? s->position : Vector2();
}
