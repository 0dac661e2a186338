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
    // The window's own framebuffer: a render target may draw into it when it has no alpha
    // (render targets have none) and its depth and stencil are known.
    bool windowHasAlpha { true };
    int windowDepthBits { 0 };
    int windowStencilBits { 0 };
    GlStateShadow shadow;
    void SetSwapInterval(int interval);
};

} // namespace platform
