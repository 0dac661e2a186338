#pragma once

#include <cstdint>

namespace platform {

// Virtual-key codes of the keys the engine names.
enum VirtualKey : std::uint32_t {
    VK_CODE_BACK = 0x08,
    VK_CODE_TAB = 0x09,
    VK_CODE_RETURN = 0x0D,
    VK_CODE_SHIFT = 0x10,
    VK_CODE_CONTROL = 0x11,
    VK_CODE_MENU = 0x12, // Alt
    VK_CODE_PAUSE = 0x13,
    VK_CODE_ESCAPE = 0x1B,
    VK_CODE_SPACE = 0x20,
    VK_CODE_PRIOR = 0x21,
    VK_CODE_NEXT = 0x22,
    VK_CODE_END = 0x23,
    VK_CODE_HOME = 0x24,
    VK_CODE_LEFT = 0x25,
    VK_CODE_UP = 0x26,
    VK_CODE_RIGHT = 0x27,
    VK_CODE_DOWN = 0x28,
    VK_CODE_INSERT = 0x2D,
    VK_CODE_DELETE = 0x2E,
    VK_CODE_F1 = 0x70,
    VK_CODE_F4 = 0x73,
};

// The virtual-key code of an SDL scancode (an int so this header needs no SDL); 0 when the
// key has none.
std::uint32_t VirtualKeyFromScancode(int scancode);

} // namespace platform
