#pragma once

// Result codes of the input devices, with the numbers the engine's input manager was written
// against: a failure is negative, DI_OK is 0 and "nothing to do" is 1.

#include <cstdint>

namespace platform {

using InputResult = std::int32_t;

constexpr InputResult DI_OK = 0;
constexpr InputResult DI_NOEFFECT = 1; // already acquired, already released, nothing changed

constexpr InputResult MakeInputResult(std::uint32_t code)
{
    return static_cast<InputResult>(code);
}

constexpr InputResult DIERR_GENERIC = MakeInputResult(0x80004005);
constexpr InputResult DIERR_NOINTERFACE = MakeInputResult(0x80004002);
constexpr InputResult DIERR_OTHERAPPHASPRIO = MakeInputResult(0x80070005); // the window is in the background
constexpr InputResult DIERR_NOTACQUIRED = MakeInputResult(0x8007000C);
constexpr InputResult DIERR_NOTINITIALIZED = MakeInputResult(0x80070015);
constexpr InputResult DIERR_INPUTLOST = MakeInputResult(0x8007001E); // acquisition was taken away
constexpr InputResult DIERR_INVALIDPARAM = MakeInputResult(0x80070057);
constexpr InputResult DIERR_ACQUIRED = MakeInputResult(0x800700AA);
constexpr InputResult DIERR_OLDDIRECTINPUTVERSION = MakeInputResult(0x8007047E);
constexpr InputResult DIERR_DEVICENOTREG = MakeInputResult(0x80040154);
constexpr InputResult DIERR_UNPLUGGED = MakeInputResult(0x80040209);

constexpr bool InputSucceeded(InputResult result)
{
    return result >= 0;
}
constexpr bool InputFailed(InputResult result)
{
    return result < 0;
}

} // namespace platform
