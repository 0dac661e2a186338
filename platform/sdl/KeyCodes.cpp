/*
 * Turns an SDL scancode into a Windows virtual-key code, or 0 where there is none. Runs that are
 * consecutive in both sets are shifted by arithmetic, and the rest go through the switch.
 * Scancodes name key positions, so the result does not follow the user's keyboard layout.
 */
#include "platform/KeyCodes.h"

#include <SDL_scancode.h>

namespace platform {

std::uint32_t VirtualKeyFromScancode(int scancode)
{
    const auto sc = static_cast<SDL_Scancode>(scancode);
    // Both sets run from A to Z without gaps: two past SDL_SCANCODE_A gives 'C'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'A' + (sc - SDL_SCANCODE_A);
    // Zero is left to the switch: SDL puts it after 9, but the character '0' comes before '1'.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    // Stops at F12 because SDL's F13 does not follow it directly; higher function keys give 0.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return VK_CODE_F1 + (sc - SDL_SCANCODE_F1);
    // Keypad 5 gives 0x65. Keypad 0 is apart for the same reason as the digit above.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return 0x61 + (sc - SDL_SCANCODE_KP_1); // numeric keypad 1..9
    switch (sc) {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_KP_0:
        return 0x60;
    case SDL_SCANCODE_BACKSPACE:
        return VK_CODE_BACK;
    case SDL_SCANCODE_TAB:
        return VK_CODE_TAB;
    case SDL_SCANCODE_RETURN:
    // Both Enter keys give one code, as do the left and right Shift, Ctrl and Alt below, so a
    // caller cannot tell the sides apart.
    case SDL_SCANCODE_KP_ENTER:
        return VK_CODE_RETURN;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_CODE_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CODE_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_CODE_MENU;
    case SDL_SCANCODE_PAUSE:
        return VK_CODE_PAUSE;
    case SDL_SCANCODE_ESCAPE:
        return VK_CODE_ESCAPE;
    case SDL_SCANCODE_SPACE:
        return VK_CODE_SPACE;
    case SDL_SCANCODE_PAGEUP:
        return VK_CODE_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_CODE_NEXT;
    case SDL_SCANCODE_END:
        return VK_CODE_END;
    case SDL_SCANCODE_HOME:
        return VK_CODE_HOME;
    case SDL_SCANCODE_LEFT:
        return VK_CODE_LEFT;
    case SDL_SCANCODE_UP:
        return VK_CODE_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_CODE_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_CODE_DOWN;
    case SDL_SCANCODE_INSERT:
        return VK_CODE_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_CODE_DELETE;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x6A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x6B;
    // The codes skip 0x6C here, so these keys cannot be shifted as a run.
    case SDL_SCANCODE_KP_MINUS:
        return 0x6D;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x6F;
    // The punctuation codes from here on are for the US layout's positions.
    case SDL_SCANCODE_SEMICOLON:
        return 0xBA;
    case SDL_SCANCODE_EQUALS:
        return 0xBB;
    case SDL_SCANCODE_COMMA:
        return 0xBC;
    case SDL_SCANCODE_MINUS:
        return 0xBD;
    case SDL_SCANCODE_PERIOD:
        return 0xBE;
    case SDL_SCANCODE_SLASH:
        return 0xBF;
    case SDL_SCANCODE_GRAVE:
        return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0xDB;
    case SDL_SCANCODE_BACKSLASH:
        return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0xDD;
    case SDL_SCANCODE_APOSTROPHE:
        return 0xDE;
    default:
        return 0;
    }
}

} // namespace platform
