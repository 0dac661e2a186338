#pragma once

// Where the system cursor is, in the client area of a window, in pixels (x to the right,
// y down). The position comes from the mouse events the message pump sees, so it moves only
// as events are pumped, exactly like the input devices' state.

namespace platform {

struct Window;

void GetCursorClientPosition(Window* window, int& x, int& y);

} // namespace platform
