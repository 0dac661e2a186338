#pragma once

// For the rest of the platform layer only (render device, input devices, cursors): the SDL
// window behind a platform::Window. Engine code never includes this.

#include "platform/Window.h"

struct SDL_Window;

namespace platform {

SDL_Window* SdlWindowOf(Window* window);
// The most recently created application window, or null.
Window* MainWindow();

} // namespace platform
