#pragma once

#include "engine/core/InputManager.h"

// The left mouse button as the controls read it: this frame's and the previous frame's state
// of the mouse slot.
namespace guimouse {

constexpr std::int32_t kLeftButton = 0x200;

inline bool IsLeftDown()
{
    return InputManager::Instance()->IsKeyDown(kLeftButton);
}

inline bool WasLeftDown()
{
    const std::uint8_t* previous = InputManager::Instance()->GetPreviousState(InputManager::SLOT_MOUSE);
    return previous != nullptr && previous[kLeftButton & 0xFF] != 0;
}

inline bool LeftWentDown()
{
    return IsLeftDown() && !WasLeftDown();
}

inline bool LeftWentUp()
{
    return !IsLeftDown() && WasLeftDown();
}

} // namespace guimouse
