#pragma once

// The layer's own event record: one OS event as the message pump saw it. The headers the
// engine includes name it without its contents; only the SDL back end looks inside.

#include <SDL.h>

namespace platform {

struct OsEvent {
    SDL_Event sdl;
};

} // namespace platform
