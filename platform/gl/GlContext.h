#pragma once

#include "platform/gl/GlStateShadow.h"

#include <SDL.h>

namespace platform {

// One GL context per display object. Surfaces and devices share it; once the display object
// is gone `alive` is false and they no longer touch GL (their names died with the context).
struct GlContext {
    SDL_Window* window { nullptr };
    SDL_GLContext context { nullptr };
    bool alive { true };
    int swapInterval { -1 };
    GlStateShadow shadow;
    void SetSwapInterval(int interval);
};

} // namespace platform
